// handles.cpp - the shell's handles, empty until start-up fills them.
#include "scene/handles.h"

int window[3] = {0, 0, 0};
GLUquadricObj* quadric = nullptr;
GLUquadricObj* t = nullptr;
GLUI* glui = nullptr;
