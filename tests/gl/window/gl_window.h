// gl_window.h - a real GL context for GL tests: GLUT initialised once per process and one
// 400 x 400 RGB, double-buffered, depth-buffered window made current, as the view windows are.
#pragma once

#include <GL/freeglut.h>
#include <GL/gl.h>

#include "tests/gl/gl_matrix.h"

// Initialises GLUT once for this process (every GL test runs in its own process).
inline void ensure_glut() {
  static bool done = [] {
    static char name[] = "gl_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    return true;
  }();
  (void)done;
}

// Opens (once) a 400 x 400 test window and makes it current; returns its GLUT id.
inline int ensure_gl_window() {
  static int id = [] {
    ensure_glut();
    glutInitWindowSize(400, 400);
    glutInitWindowPosition(0, 0);
    int w = glutCreateWindow("gl-test");
    glutDisplayFunc([] {});
    return w;
  }();
  glutSetWindow(id);
  return id;
}
