// x_watch.cpp - ends the viewer cleanly when its windows or its X connection fail from outside.
//
// Xlib's own handlers print and call exit() from inside the failing request; exit then runs
// GLUT's clean-up, which can wait for good on a lock the GL driver still holds in that request
// (seen: the viewer hung when another client destroyed "Front"). These handlers say what
// happened in one line and leave with _exit, which runs no clean-up to wait on.
//
// GLUT does not report a window destroyed by someone else, and a window with nothing to redraw
// makes no error either (without its panel the viewer went on, unusable). So a second X
// connection of our own watches the windows' structure events, read between frames: the four,
// and the "Scene Graph" window from whenever it opens.
#include "app/x_watch.h"

#include <GL/glut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "glui/glui.h"
#include "scene/handles.h"

namespace {

constexpr unsigned kPollMs = 100;  // how often the watching connection is read

struct Watched {
  Window xid;
  const char* title;
};
Watched watched[5];  // the four, and the outline
int watched_count = 0;
Display* watcher = nullptr;  // the events of this connection are the guard's alone

std::atomic_flag ending = ATOMIC_FLAG_INIT;

// One line on stderr (the first caller's only, should two failures race) and status 1. write()
// and _exit() take no lock that the failing code could hold.
[[noreturn]] void end_now(const char* line) {
  if (!ending.test_and_set()) {
    const std::size_t n = std::strlen(line);
    if (write(STDERR_FILENO, line, n) < 0 || write(STDERR_FILENO, "\n", 1) < 0) {
      // Nothing left to tell it to.
    }
  }
  _exit(1);
}

int on_x_error(Display* display, XErrorEvent* error) {
  char text[160];
  XGetErrorText(display, error->error_code, text, sizeof text);
  char line[320];
  std::snprintf(line, sizeof line,
                "teaparty: X error: %s (request %u.%u, resource 0x%lx); the viewer ends", text,
                static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
                error->resourceid);
  end_now(line);
}

int on_x_io_error(Display* /*display*/) {
  end_now("teaparty: the connection to the X display was lost; the viewer ends");
}

// Reads what the watching connection received since the last time; a destroyed window ends
// the program. (A window the user closes ends it from GLUT's own event handling first, so
// this never sees one of those.)
void poll_watcher(int /*value*/) {
  while (XPending(watcher) > 0) {
    XEvent event;
    XNextEvent(watcher, &event);
    if (event.type != DestroyNotify) continue;
    for (int i = 0; i < watched_count; ++i) {
      if (watched[i].xid != event.xdestroywindow.window) continue;
      char line[160];
      std::snprintf(line, sizeof line,
                    "teaparty: the \"%s\" window was destroyed by another X client; the viewer ends",
                    watched[i].title);
      end_now(line);
    }
  }
  glutTimerFunc(kPollMs, poll_watcher, 0);
}

// The X window of a GLUT window: selecting it makes its context current on that window.
Window x_window_of(int glut_id) {
  glutSetWindow(glut_id);
  return glXGetCurrentDrawable();
}

}  // namespace

// Added to the list, and to the watching connection once it is open.
void watch_x_window(int glut_id, const char* title) {
  if (glut_id <= 0 || watched_count == static_cast<int>(sizeof watched / sizeof watched[0])) return;
  const int current = glutGetWindow();
  const Window xid = x_window_of(glut_id);
  if (current > 0) glutSetWindow(current);
  if (xid == 0) return;
  watched[watched_count++] = {xid, title};
  if (watcher) {
    XSelectInput(watcher, xid, StructureNotifyMask);
    XSync(watcher, False);
  }
}

void watch_x_windows() {
  XSetErrorHandler(on_x_error);
  XSetIOErrorHandler(on_x_io_error);

  const struct {
    int glut_id;
    const char* title;
  } windows[] = {{window[FRONT_WINDOW], "Front"},
                 {window[SIDE_WINDOW], "Side"},
                 {window[PERSPECTIVE_WINDOW], "Perspective"},
                 {glui ? glui->get_glut_window_id() : 0, "Control"}};
  for (const auto& w : windows) watch_x_window(w.glut_id, w.title);
  Display* const display = glXGetCurrentDisplay();
  if (!display || watched_count == 0) return;

  watcher = XOpenDisplay(DisplayString(display));
  if (!watcher) end_now("teaparty: could not open a second connection to the X display");
  // Each client chooses its own events on a window: these take nothing from GLUT's.
  for (int i = 0; i < watched_count; ++i) XSelectInput(watcher, watched[i].xid, StructureNotifyMask);
  XSync(watcher, False);
  glutTimerFunc(kPollMs, poll_watcher, 0);
}
