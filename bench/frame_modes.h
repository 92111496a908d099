// frame_modes.h - what the three view windows draw in a timed pass, and the idle pass itself.
//  - REAL:   the program's own display callback (day cycle, lights, panel sync, camera, walk).
//  - FLOOR:  clear to the sky colour and swap, nothing else: the least a frame can cost.
//  - CACHED: the program's frame with the scene walk replaced by a display list recorded once per
//            window: the bound of a fixed-function scene when nothing is evaluated per frame
//            (the tea set's meshes recorded as triangles, see record_scene_lists).
#pragma once

#include <vector>

enum class FrameMode { REAL, FLOOR, CACHED };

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

// Records the scene walk of each view window into a display list in that window's context, with
// the scene state and draw style as they stand now. CACHED replays these. With evaluated_meshes
// the tea set's patches go in as the triangles they evaluate to (evaluator_capture.h); without,
// as the GL records glMap2f and glEvalMesh2 (which Mesa evaluates again on every replay).
void record_scene_lists(bool evaluated_meshes);

// Draws one REAL and one CACHED frame in every view window with the scene time held still, the
// lists recorded from that same state, and compares the pictures read back from the windows.
struct PixelCheck {
  long pixels = 0;     // compared, over the three windows
  long differing = 0;  // with any channel off by more than 1
  int max_diff = 0;    // largest channel difference seen
};
PixelCheck record_and_check_cached_frames(bool evaluated_meshes);
