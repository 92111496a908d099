// input.h - the view windows' keyboard and mouse callbacks.
#pragma once

void keyboard(unsigned char key, int x, int y);
void mouse(int button, int state, int x, int y);
void refresh();
