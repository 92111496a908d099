// window_class.cpp - WM_CLASS on the viewer's four windows, through GLX's handle of each.
#include "app/window_class.h"

#include <GL/glut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

#include "glui/glui.h"
#include "scene/handles.h"

void set_window_class() {
  const int current = glutGetWindow();
  const int ids[] = {window[FRONT_WINDOW], window[SIDE_WINDOW], window[PERSPECTIVE_WINDOW],
                     glui ? glui->get_glut_window_id() : 0};
  // Xlib takes the names as char*, though it only reads them.
  std::string name = VIEWER_WINDOW_CLASS;
  XClassHint hint{&name[0], &name[0]};
  Display* display = nullptr;
  for (int id : ids) {
    if (id <= 0) continue;
    glutSetWindow(id);  // makes its context current on its window, so GLX names the window
    display = glXGetCurrentDisplay();
    const Window xid = glXGetCurrentDrawable();
    if (display && xid) XSetClassHint(display, xid, &hint);
  }
  if (display) XFlush(display);
  if (current > 0) glutSetWindow(current);
}
