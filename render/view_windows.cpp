// view_windows.cpp - the view windows' GLUT side: windowinit registers the callbacks, display
// swaps the frame render_view_frame drew, and the idle pass posts the three redisplays.
// Everything here names GLUT; the frame and the GL state it hands on do not (render/render.h).
#include "render/view_windows.h"

#include <GL/glut.h>

#include <initializer_list>

#include "render/daycycle.h"
#include "render/input.h"
#include "render/render.h"
#include "scene/handles.h"
#include "scene/state.h"

// Sets up the current (just created) window's GL state and callbacks; from now on a view window
// too large to draw whole is resized through GLUT.
void windowinit() {
  view_gl_state();
  resize_view_window = glutReshapeWindow;
  glutDisplayFunc(display);
  glutKeyboardFunc(keyboard);
  glutReshapeFunc(myReshape);
  glutMouseFunc(mouse);
}

int current_view_window() {
  const int current = glutGetWindow();
  for (int view : {FRONT_WINDOW, SIDE_WINDOW, PERSPECTIVE_WINDOW})
    if (current != 0 && current == window[view]) return view;
  return -1;
}

// Display callback of the three view windows: draws one frame of the current window, the view
// it shows found from its GLUT id.
void display() {
  render_view_frame(current_view_window(), display_scene);
  glutSwapBuffers();
}

// Idle callback: advances the scene time while the sun moves, then asks all three views to
// redraw whether or not anything changed. Leaves the Perspective window current.
void myGlutIdle() {
  sun_time = advance_sun_time(sun_time, sun_increment, moving_sun);
  post_view_redisplays();
}

void post_view_redisplays() {
  for (int id : window) {
    glutSetWindow(id);
    glutPostRedisplay();
  }
}
