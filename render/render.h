// render.h - per-window GL set-up and projection, frame rendering, idle and reset.
#pragma once

void windowinit();
void myReshape(int w, int h);
void display();
// One frame of the current view window as display draws it, with draw_scene called where the
// scene graph is walked (the benchmark replays a recorded walk there).
void render_view_frame(void (*draw_scene)());
// The walk display draws with: the scene graph from env_node.
void draw_scene_graph();
void myGlutIdle();
void resetPerspective(int id);
