// handles.h - the shell's long-lived handles: the view windows, the two GLU quadrics and
// the control panel. Filled during start-up, never replaced or released.
#pragma once

#include <GL/glu.h>

class GLUI;

enum { FRONT_WINDOW = 0, SIDE_WINDOW = 1, PERSPECTIVE_WINDOW = 2 };

extern int window[3];          // GLUT ids of "Front", "Side", "Perspective", in that order
extern GLUquadricObj* quadric; // created first in main; draws the bench legs
extern GLUquadricObj* t;       // created by myinit; trunk, branches and lamp pole
extern GLUI* glui;             // the "Control" panel window
