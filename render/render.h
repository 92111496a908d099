// render.h - per-window GL set-up and projection, frame rendering and idle.
#pragma once

// Gives the current, just created view window its lights, material, GL switches, evaluator
// grid and GLUT callbacks; run once in each view's context.
void windowinit();
// The GL part of windowinit alone: lights, material, switches and evaluator grid, for a
// context that has no GLUT window (the snapshot tool's).
void view_gl_state();
// Reshape callback: viewport and orthographic projection for a w x h window, identity
// model-view; a window without area keeps what it had.
void myReshape(int w, int h);
// Display callback of the three view windows: one frame of the current one, then its swap.
void display();
// The view (FRONT_WINDOW, SIDE_WINDOW or PERSPECTIVE_WINDOW) the current GLUT window shows, or
// -1 for any other window.
int current_view_window();
// One frame of view (as current_view_window gives it; -1: no camera, no zoom) in the current
// context and framebuffer, with draw_scene called where the scene graph is walked (the
// benchmark replays a recorded walk there). No buffer swap: display swaps, an offscreen
// target reads the pixels instead.
void render_view_frame(int view, void (*draw_scene)());
// What a frame derives from the scene state before it draws: the sun's position and strength,
// the sky colour, and the lamp's state and light position for sun_time.
void update_day_cycle();
// A view's camera and zoom (as current_view_window gives it; -1: none) multiplied onto the
// current model-view matrix: apply_camera, then the scale of zoom_factor(view_zoom(view)).
void apply_view(int view);
void apply_camera(int view);
// The zoom of a view: front_zoom, side_zoom or perspective_zoom (0 for -1).
float view_zoom(int view);
// The walk display draws with: the scene graph from env_node.
void draw_scene_graph();
// What display draws where the scene graph is walked: draw_scene_graph, unless the viewer's
// "Scene Graph" window puts in its own walk, which draws the same scene and lights up a node
// over it or holds back the nodes after a step.
extern void (*display_scene)();
// Idle callback: advances the scene time while the sun moves and posts a redraw of all three
// views; leaves the Perspective window current.
void myGlutIdle();
