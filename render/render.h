// render.h - a view's GL set-up and projection, and its frame, in whatever context is current:
// a view window's or an offscreen one. Calls no window system: the view windows' GLUT side
// (callbacks, swap, redisplays) is render/view_windows.h, which the viewer links and
// teaparty-snapshot does not.
#pragma once

// The GL part of windowinit: lights, material, switches and evaluator grid, for the current
// context, a view window's or one that has no GLUT window (the snapshot tool's).
void view_gl_state();
// Reshape callback: viewport and orthographic projection for a w x h window, identity
// model-view; a window without area keeps what it had. A window larger than the viewport GL
// can draw is given the largest size it draws whole, through resize_view_window.
void myReshape(int w, int h);
// What myReshape asks to make the current window width x height: nothing where no window is
// behind the context (offscreen); windowinit puts GLUT's resize here.
extern void (*resize_view_window)(int width, int height);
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
