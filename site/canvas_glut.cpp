// canvas_glut.cpp - GLUT on the page's canvases: each window a canvas with a WebGL 2 context of
// its own, callbacks run from the DOM's events (canvas_glut.js) and from the browser's
// animation frames, where timers, the idle callback and pending redisplays are worked off in
// GLUT's order: timers, idle, then each window's reshape and display.
#include <GL/freeglut.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <string>
#include <vector>

#include "gl11/gl11.h"

extern "C" {
void canvas_glut_open(int id, const char* title, int x, int y, int width, int height);
void canvas_glut_resize(int id, int width, int height);
void canvas_glut_cursor(int id, int cursor);
void canvas_glut_drawn(int id);
void canvas_glut_show(int id, int shown);
}

namespace {

struct Window {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  Gl11Context* gl11 = nullptr;  // the fixed-function state the desktop's context would hold
  int width = 0, height = 0;
  bool redisplay = true, reshape = true;
  bool shown = true;  // a hidden window's frame is off the page, and it is not drawn
  int place_x = 0, place_y = 0;  // where its frame stands on the page's desktop
  void (*display)() = nullptr;
  void (*reshape_cb)(int, int) = nullptr;
  void (*keyboard)(unsigned char, int, int) = nullptr;
  void (*keyboard_up)(unsigned char, int, int) = nullptr;
  void (*special)(int, int, int) = nullptr;
  void (*mouse)(int, int, int, int) = nullptr;
  void (*motion)(int, int) = nullptr;
  void (*passive)(int, int) = nullptr;
  void (*entry)(int) = nullptr;
  int x = 0, y = 0;  // the pointer's last place in the window
};

struct Timer {
  double due;
  void (*callback)(int);
  int value;
};

bool initialised = false;
std::vector<Window> windows(1);  // id 0 is "no window", as in GLUT
int current = 0;
unsigned init_mode = 0;
int init_x = -1, init_y = -1, init_width = 300, init_height = 300;
int modifiers = 0;  // while a callback for an input event runs
bool ignore_repeat = false;
void (*idle)() = nullptr;
std::vector<Timer> timers;

Window* window_at(int id) { return id > 0 && id < static_cast<int>(windows.size()) ? &windows[id] : nullptr; }

// One pass of the loop, run by the browser before each repaint.
void frame() {
  const double now = emscripten_get_now();
  std::vector<Timer> due;
  for (auto t = timers.begin(); t != timers.end();) {
    if (t->due <= now) {
      due.push_back(*t);
      t = timers.erase(t);
    } else {
      ++t;
    }
  }
  for (const Timer& t : due) t.callback(t.value);
  if (idle) idle();
  for (int id = 1; id < static_cast<int>(windows.size()); ++id) {
    Window& w = windows[id];
    if (!w.shown || (!w.reshape && !w.redisplay)) continue;
    glutSetWindow(id);
    if (w.reshape) {
      w.reshape = false;
      if (w.reshape_cb) w.reshape_cb(w.width, w.height); else glViewport(0, 0, w.width, w.height);
    }
    if (w.redisplay) {
      w.redisplay = false;
      if (w.display) w.display();
      canvas_glut_drawn(id);
    }
  }
}

}  // namespace

// An input event from the page for window id; see canvas_glut.js for the kinds.
extern "C" EMSCRIPTEN_KEEPALIVE void canvas_glut_event(int id, int kind, int a, int b, int c, int d) {
  Window* w = window_at(id);
  if (!w) return;
  const int previous = current;
  glutSetWindow(id);
  modifiers = d;
  switch (kind) {
    case 0:  // a button pressed (a, at b, c)
    case 1:  // released
      w->x = b, w->y = c;
      if (w->mouse) w->mouse(a, kind == 0 ? GLUT_DOWN : GLUT_UP, b, c);
      break;
    case 2:  // the pointer moved to (b, c), a buttons held
      w->x = b, w->y = c;
      if (a && w->motion) w->motion(b, c);
      if (!a && w->passive) w->passive(b, c);
      break;
    case 3:  // the pointer left
      if (w->entry) w->entry(GLUT_LEFT);
      break;
    case 4:  // a wheel notch: freeglut's press and release of button 3 (up) or 4 (down)
      if (w->mouse) {
        const int button = a > 0 ? 3 : 4;
        w->mouse(button, GLUT_DOWN, b, c);
        w->mouse(button, GLUT_UP, b, c);
      }
      break;
    case 5:  // a key pressed: a, special when b, a repeat when c
      if (c && ignore_repeat) break;
      if (b && w->special) w->special(a, w->x, w->y);
      if (!b && w->keyboard) w->keyboard(static_cast<unsigned char>(a), w->x, w->y);
      break;
    case 6:  // a key released
      if (!b && w->keyboard_up) w->keyboard_up(static_cast<unsigned char>(a), w->x, w->y);
      break;
  }
  modifiers = 0;
  if (previous && window_at(previous)) glutSetWindow(previous);
}

void glutInit(int*, char**) { initialised = true; }
void glutInitDisplayMode(unsigned int mode) { init_mode = mode; }
void glutInitWindowPosition(int x, int y) { init_x = x, init_y = y; }
void glutInitWindowSize(int width, int height) { init_width = width, init_height = height; }

void glutMainLoop() {
  // Never returns, as on the desktop: the browser calls frame() before each repaint.
  emscripten_set_main_loop(frame, 0, 1);
}

int glutCreateWindow(const char* title) {
  const int id = static_cast<int>(windows.size());
  windows.emplace_back();
  Window& w = windows.back();
  w.width = init_width, w.height = init_height;
  // Unplaced windows go down the page's left edge, as a window manager would cascade them.
  w.place_x = init_x < 0 ? 20 * id : init_x;
  w.place_y = init_y < 0 ? 20 * id : init_y;
  canvas_glut_open(id, title, w.place_x, w.place_y, w.width, w.height);
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.antialias = false;  // as the desktop's visual: no multisampling
  attributes.depth = (init_mode & GLUT_DEPTH) != 0;
  attributes.stencil = false;
  attributes.preserveDrawingBuffer = true;  // the picture stays for downloads and read-backs
  const std::string selector = "#glut-window-" + std::to_string(id);
  w.context = emscripten_webgl_create_context(selector.c_str(), &attributes);
  w.gl11 = gl11_create_context();
  glutSetWindow(id);
  return id;
}

int glutGetWindow() { return current; }

void glutSetWindow(int id) {
  Window* w = window_at(id);
  if (!w) return;
  current = id;
  if (emscripten_webgl_get_current_context() != w->context) emscripten_webgl_make_context_current(w->context);
  gl11_make_current(w->gl11);
}

void glutReshapeWindow(int width, int height) {
  Window* w = window_at(current);
  if (!w || (w->width == width && w->height == height)) return;
  w->width = width, w->height = height;
  canvas_glut_resize(current, width, height);
  w->reshape = w->redisplay = true;
}

void glutPostRedisplay() { glutPostWindowRedisplay(current); }
void glutPostWindowRedisplay(int id) {
  if (Window* w = window_at(id)) w->redisplay = true;
}
namespace {
void show(bool shown) {
  Window* w = window_at(current);
  if (!w || w->shown == shown) return;
  w->shown = shown;
  if (shown) w->redisplay = true;  // its picture is drawn afresh as it comes back
  canvas_glut_show(current, shown);
}
}  // namespace

void glutShowWindow() { show(true); }
void glutHideWindow() { show(false); }

// The browser shows a canvas's picture when the animation frame ends; nothing to swap.
void glutSwapBuffers() {}
void glutSetCursor(int cursor) { canvas_glut_cursor(current, cursor); }
void glutIgnoreKeyRepeat(int ignore) { ignore_repeat = ignore != 0; }

namespace {
// Sets the current window's callback held in field.
template <typename Callback>
void set_callback(Callback Window::*field, Callback callback) {
  if (Window* w = window_at(current)) w->*field = callback;
}
}  // namespace

void glutDisplayFunc(void (*f)()) { set_callback(&Window::display, f); }
void glutReshapeFunc(void (*f)(int, int)) { set_callback(&Window::reshape_cb, f); }
void glutKeyboardFunc(void (*f)(unsigned char, int, int)) { set_callback(&Window::keyboard, f); }
void glutKeyboardUpFunc(void (*f)(unsigned char, int, int)) { set_callback(&Window::keyboard_up, f); }
void glutSpecialFunc(void (*f)(int, int, int)) { set_callback(&Window::special, f); }
void glutMouseFunc(void (*f)(int, int, int, int)) { set_callback(&Window::mouse, f); }
void glutMotionFunc(void (*f)(int, int)) { set_callback(&Window::motion, f); }
void glutPassiveMotionFunc(void (*f)(int, int)) { set_callback(&Window::passive, f); }
void glutEntryFunc(void (*f)(int)) { set_callback(&Window::entry, f); }

void glutIdleFunc(void (*callback)()) { idle = callback; }
void glutTimerFunc(unsigned int msecs, void (*callback)(int), int value) {
  timers.push_back({emscripten_get_now() + msecs, callback, value});
}

int glutGet(GLenum what) {
  const Window* w = window_at(current);
  switch (what) {
    case GLUT_WINDOW_X: return w ? w->place_x : 0;
    case GLUT_WINDOW_Y: return w ? w->place_y : 0;
    case GLUT_WINDOW_WIDTH: return w ? w->width : 0;
    case GLUT_WINDOW_HEIGHT: return w ? w->height : 0;
    // The page is the screen, a desktop's width of CSS pixels, 96 to the inch, each
    // devicePixelRatio of the screen's pixels wide: panels take their density from it (and
    // canvas_glut_window_scale), and may grow as tall as their contents.
    case GLUT_SCREEN_WIDTH: return static_cast<int>(std::lround(1920 * emscripten_get_device_pixel_ratio()));
    case GLUT_SCREEN_HEIGHT: return 1 << 14;
    case GLUT_SCREEN_WIDTH_MM: return 508;
    case GLUT_SCREEN_HEIGHT_MM: return 0;
    case GLUT_INIT_WINDOW_X: return init_x;
    case GLUT_INIT_WINDOW_Y: return init_y;
    case GLUT_INIT_WINDOW_WIDTH: return init_width;
    case GLUT_INIT_WINDOW_HEIGHT: return init_height;
    case GLUT_INIT_DISPLAY_MODE: return static_cast<int>(init_mode);
    case GLUT_ELAPSED_TIME: return static_cast<int>(emscripten_get_now());
    case GLUT_INIT_STATE: return initialised ? 1 : 0;
  }
  return 0;
}

int glutGetModifiers() { return modifiers; }
