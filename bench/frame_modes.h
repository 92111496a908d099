// frame_modes.h - what the three view windows draw in a timed pass, and the idle pass itself.
//  - REAL:   the program's own display callback (day cycle, lights, panel sync, camera, walk).
//  - FLOOR:  clear to the sky colour and swap, nothing else: the least a frame can cost.
//  - CACHED: the program's frame with the scene walk compiled once per window into a display list
//            and replayed. The GL records the tea set's glMap2f / glEvalMesh2 as commands and
//            Mesa evaluates them again on every replay, so this keeps the scene's own GL work
//            and drops only what the program does around it.
//  - BAKED:  as CACHED, with the tea set's meshes recorded as the triangles they evaluate to:
//            the bound of a fixed-function scene when nothing at all is evaluated per frame.
//  - LIT:    the program's frame with a node lit up over it as the "Scene Graph" window lights
//            one: the teacup and, fainter, its spoon.
//  - OUTLINE: as LIT, with the "Scene Graph" window open and drawn beside the views.
#pragma once

#include <vector>

enum class FrameMode { REAL, FLOOR, CACHED, BAKED, LIT, OUTLINE };

const char* mode_name(FrameMode mode);

// Gives the three view windows the display callback of the mode.
void use_frame_mode(FrameMode mode);

// One idle pass as the program's main loop runs it: the toolkit's idle work and myGlutIdle (what
// the idle callback registered through GLUI_Master does), then one pass of GLUT's event loop,
// which draws every window with a redisplay pending. Each window's swap returns once its
// picture is rendered, so the pass ends with the GL work done.
void idle_pass();

// Runs idle passes until each view window has drawn at least `frames` frames in the current mode,
// or until timeout_s; returns whether they all did.
bool pass_until_views_drawn(int frames, double timeout_s);

// Records the scene walk of each view window into two display lists in that window's context,
// with the scene state and draw style as they stand now: one as the GL records it (CACHED
// replays it), one with the tea set's patches as the triangles they evaluate to
// (evaluator_capture.h; BAKED replays it).
void record_scene_lists();

// Draws one REAL frame in every view window with the scene time held still, records the lists
// from that same state, draws a CACHED and a BAKED frame, and compares each picture read back
// from the windows with the real one (the counts cover both).
struct PixelCheck {
  long pixels = 0;     // compared, over the three windows
  long differing = 0;  // with any channel off by more than 1
  int max_diff = 0;    // largest channel difference seen
};
PixelCheck record_and_check_cached_frames();
