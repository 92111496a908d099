// window_system_glut.cpp - the window system's calls that are GLUT's on the desktop (freeglut)
// and in the page (site/canvas_glut.cpp) alike: opening a panel's window, the current window,
// redisplays, resizing, swapping, the cursor, modifiers, key repeat, the idle function, timers
// and the screen's size. Linked into both backends (window_system_glut.h).
#include "glui/window_system_glut.h"

#include <GL/freeglut.h>

#include <utility>
#include <vector>

namespace {

// GLUT's entry callback says entered or left; the seam only needs the leaving. The callbacks
// are per window, so each window's own function is found by its id. Never freed: windows are
// never destroyed either.
std::vector<std::pair<int, void (*)()>>& left_callbacks = *new std::vector<std::pair<int, void (*)()>>;

void on_entry(int state) {
  if (state != GLUT_LEFT) return;
  const int id = glutGetWindow();
  for (const auto& w : left_callbacks)
    if (w.first == id) w.second();
}

}  // namespace

namespace glui_ws {

int open_glut_window(const char* title, int x, int y, int width, int height, const WindowCallbacks& callbacks) {
  const int mode = glutGet(GLUT_INIT_DISPLAY_MODE);
  const int init_x = glutGet(GLUT_INIT_WINDOW_X), init_y = glutGet(GLUT_INIT_WINDOW_Y);
  const int init_w = glutGet(GLUT_INIT_WINDOW_WIDTH), init_h = glutGet(GLUT_INIT_WINDOW_HEIGHT);

  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowPosition(x < 0 || y < 0 ? -1 : x, x < 0 || y < 0 ? -1 : y);
  glutInitWindowSize(width, height);
  const int id = glutCreateWindow(title);
  // Every callback is set, nullptr or not, so that the window takes none of another's.
  glutDisplayFunc(callbacks.display);
  glutReshapeFunc(callbacks.reshape);
  glutMouseFunc(callbacks.mouse);
  glutMotionFunc(callbacks.motion);
  glutPassiveMotionFunc(callbacks.motion);
  glutKeyboardFunc(callbacks.keyboard);
  glutKeyboardUpFunc(callbacks.keyboard_up);
  glutSpecialFunc(callbacks.special);
  if (callbacks.pointer_left) {
    left_callbacks.emplace_back(id, callbacks.pointer_left);
    glutEntryFunc(on_entry);
  }

  glutInitDisplayMode(static_cast<unsigned>(mode));
  glutInitWindowPosition(init_x, init_y);
  glutInitWindowSize(init_w, init_h);
  return id;
}

int current_window() { return glutGetWindow(); }
void set_current_window(int window) { glutSetWindow(window); }
void post_redisplay(int window) { glutPostWindowRedisplay(window); }
void resize_current_window(int width, int height) { glutReshapeWindow(width, height); }
void swap_buffers() { glutSwapBuffers(); }
void set_cursor(int cursor) { glutSetCursor(cursor); }

int modifiers() { return glutGetModifiers(); }
void ignore_key_repeat(bool ignore) { glutIgnoreKeyRepeat(ignore ? 1 : 0); }

void set_idle_function(void (*f)()) { glutIdleFunc(f); }
void add_timer(unsigned ms, void (*f)(int value), int value) { glutTimerFunc(ms, f, value); }
int screen_width() { return glutGet(GLUT_SCREEN_WIDTH); }
int screen_height() { return glutGet(GLUT_SCREEN_HEIGHT); }
int screen_width_mm() { return glutGet(GLUT_SCREEN_WIDTH_MM); }

}  // namespace glui_ws
