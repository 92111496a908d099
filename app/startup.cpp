// startup.cpp - the start-up sequence: quadrics, GLUT, the scene graph, the three view
// windows, the control panel and the idle callback, in that order, up to the main loop.
#include <GL/glut.h>

#include "app/startup.h"
#include "glui/glui.h"
#include "objects/graph.h"
#include "panel/panel.h"
#include "render/view_windows.h"
#include "scene/handles.h"

namespace {

// Opens one 400 x 400 view window at (x, y) and gives it its GL state and callbacks;
// returns its GLUT id.
int open_view_window(const char* title, int x, int y) {
  glutInitWindowPosition(x, y);
  const int id = glutCreateWindow(title);
  windowinit();
  return id;
}

}  // namespace

// Everything before glutMainLoop; the command line goes to GLUT unchanged.
void start_up(int* argc, char** argv) {
  // 1. The bench's quadric holds only client-side settings, so it comes before GLUT.
  quadric = gluNewQuadric();

  // 2. GLUT: RGB, double-buffered windows with a depth buffer.
  glutInit(argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);

  // 3. The scene graph, the quadric t and the tea-set patches; no window needed.
  myinit();

  // 4. The three view windows, each set up before the next is created. The size and places
  //    come after glutInit, so they win over any geometry given on the command line.
  glutInitWindowSize(400, 400);
  window[FRONT_WINDOW] = open_view_window("Front", 10, 10);
  window[SIDE_WINDOW] = open_view_window("Side", 450, 10);
  window[PERSPECTIVE_WINDOW] = open_view_window("Perspective", 50, 470);

  // 5. The control panel in its own top-level window, then the tooltips of its controls.
  glui = GLUI_Master.create_glui("Control", 0, 900, 50);
  build_control_panel(glui);
  attach_panel_tooltips(glui);

  // 6. Idle through the toolkit, so its own idle work runs before each pass of ours.
  GLUI_Master.set_glutIdleFunc(myGlutIdle);
}
