// window_system_glut.h - what both backends of the toolkit's window system (window_system.h)
// share: on the desktop and in the page alike a panel's window is a GLUT window, so opening one
// and the seam's calls that are plain GLUT are written once (window_system_glut.cpp). Internal to
// glui/'s backends.
#pragma once

#include "glui/window_system.h"

namespace glui_ws {

// Opens the GLUT window create_window promises (window_system.h), its callbacks set and GLUT's
// initial settings put back; returns its id, the window current. A backend's create_window adds
// what its system needs of a new window.
int open_glut_window(const char* title, int x, int y, int width, int height, const WindowCallbacks& callbacks);

}  // namespace glui_ws
