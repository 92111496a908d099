// input.h - the view windows' keyboard and mouse callbacks.
#pragma once

void keyboard(unsigned char key, int x, int y);
// What G in a view does: nothing, unless the viewer puts its "Scene Graph" window's toggle here.
extern void (*graph_key_action)();
void mouse(int button, int state, int x, int y);
void refresh();
