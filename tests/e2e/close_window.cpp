// close_window.cpp - does to a top-level X window what another X client can do to it:
//   close_window WINDOW_ID            asks it to close, as a window manager's close button does:
//                                     a WM_DELETE_WINDOW client message
//   close_window --destroy WINDOW_ID  destroys it outright (XDestroyWindow), owner or not
//   close_window --kill WINDOW_ID     ends its owner's connection to the display (XKillClient,
//                                     as xkill does)
// WINDOW_ID is decimal, or hex with 0x.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage(const char* self) {
  std::fprintf(stderr, "usage: %s [--destroy | --kill] WINDOW_ID\n", self);
  return 2;
}

bool failed = false;
int note_error(Display* /*dpy*/, XErrorEvent* /*error*/) {
  failed = true;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = "--close";
  const char* id_text = nullptr;
  if (argc == 2) {
    id_text = argv[1];
  } else if (argc == 3 && (std::strcmp(argv[1], "--destroy") == 0 || std::strcmp(argv[1], "--kill") == 0)) {
    mode = argv[1];
    id_text = argv[2];
  } else {
    return usage(argv[0]);
  }
  char* end = nullptr;
  const unsigned long id = std::strtoul(id_text, &end, 0);
  if (end == id_text || *end != '\0' || id == 0) {
    std::fprintf(stderr, "close_window: not a window id: %s\n", id_text);
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "close_window: cannot open display\n");
    return 1;
  }
  // A window that is already gone is a failure to report, not a reason to end in Xlib's handler.
  XSetErrorHandler(note_error);
  Status sent = 1;
  if (std::strcmp(mode, "--destroy") == 0) {
    XDestroyWindow(dpy, id);
  } else if (std::strcmp(mode, "--kill") == 0) {
    XKillClient(dpy, id);
  } else {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = id;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    sent = XSendEvent(dpy, id, False, NoEventMask, &ev);
  }
  XSync(dpy, False);
  XCloseDisplay(dpy);
  if (failed || !sent) {
    std::fprintf(stderr, "close_window: %s failed on window 0x%lx\n", mode + 2, id);
    return 1;
  }
  return 0;
}
