// render.h - per-window GL set-up and projection, frame rendering, idle and reset.
#pragma once

void windowinit();
void myReshape(int w, int h);
void display();
void myGlutIdle();
void resetPerspective(int id);
