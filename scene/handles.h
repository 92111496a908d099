// handles.h - the shell's long-lived handles: the view windows, the two GLU quadrics and
// the control panel. Filled during start-up, never replaced or released.
#pragma once

#include <GL/glu.h>

class GLUI;

enum { FRONT_WINDOW = 0, SIDE_WINDOW = 1, PERSPECTIVE_WINDOW = 2 };

// The handles, one list as the scene state's (scene/state.h): X(type, name, array bounds or
// nothing, start value...). handles.cpp defines them from it and the tests put them back from it.
#define TEAPARTY_SHELL_HANDLES(X)                                                             \
  X(int, window, [3], 0, 0, 0)          /* GLUT ids of "Front", "Side", "Perspective", in order */ \
  X(GLUquadricObj*, quadric, , nullptr) /* created first at start-up; draws the bench legs */    \
  X(GLUquadricObj*, t, , nullptr)       /* created by myinit; trunk, branches and lamp pole */   \
  X(GLUI*, glui, , nullptr)             /* the "Control" panel window */

#define TEAPARTY_DECLARE_HANDLE(type, name, bounds, ...) extern type name bounds;
TEAPARTY_SHELL_HANDLES(TEAPARTY_DECLARE_HANDLE)
#undef TEAPARTY_DECLARE_HANDLE
