// window_class.cpp - WM_CLASS on the viewer's windows, through GLX's handle of each.
#include "app/window_class.h"

#include <GL/glut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "glui/glui.h"
#include "scene/handles.h"

void set_window_class_of(int glut_id) {
  if (glut_id <= 0) return;
  glutSetWindow(glut_id);  // makes its context current on its window, so GLX names the window
  Display* const display = glXGetCurrentDisplay();
  const Window xid = glXGetCurrentDrawable();
  if (!display || !xid) return;
  // Xlib takes the names as char*, though it only reads them.
  std::string name = VIEWER_WINDOW_CLASS;
  XClassHint hint{&name[0], &name[0]};
  XSetClassHint(display, xid, &hint);
  XFlush(display);
}

void set_window_class() {
  const int current = glutGetWindow();
  for (int id : {window[FRONT_WINDOW], window[SIDE_WINDOW], window[PERSPECTIVE_WINDOW],
                 glui ? glui->get_glut_window_id() : 0})
    set_window_class_of(id);
  if (current > 0) glutSetWindow(current);
}
