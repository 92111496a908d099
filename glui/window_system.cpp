// window_system.cpp - the toolkit's window system on the desktop (window_system.h): freeglut
// windows on X11, Dear ImGui's frames drawn with its OpenGL 2 renderer.
#include "glui/window_system.h"

#include <GL/freeglut.h>

#include <utility>
#include <vector>

#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>
// Last: Xlib's macros (None, Bool, Status) would otherwise reach the headers above.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

// The seam's numbers are GLUT's, so that they pass through unchanged.
static_assert(glui_ws::kLeftButton == GLUT_LEFT_BUTTON && glui_ws::kMiddleButton == GLUT_MIDDLE_BUTTON &&
              glui_ws::kRightButton == GLUT_RIGHT_BUTTON, "buttons");
static_assert(glui_ws::kDown == GLUT_DOWN && glui_ws::kUp == GLUT_UP, "button states");
static_assert(glui_ws::kShift == GLUT_ACTIVE_SHIFT && glui_ws::kCtrl == GLUT_ACTIVE_CTRL &&
              glui_ws::kAlt == GLUT_ACTIVE_ALT, "modifiers");
static_assert(glui_ws::kKeyLeft == GLUT_KEY_LEFT && glui_ws::kKeyUp == GLUT_KEY_UP &&
              glui_ws::kKeyRight == GLUT_KEY_RIGHT && glui_ws::kKeyDown == GLUT_KEY_DOWN &&
              glui_ws::kKeyPageUp == GLUT_KEY_PAGE_UP && glui_ws::kKeyPageDown == GLUT_KEY_PAGE_DOWN &&
              glui_ws::kKeyHome == GLUT_KEY_HOME && glui_ws::kKeyEnd == GLUT_KEY_END &&
              glui_ws::kKeyInsert == GLUT_KEY_INSERT && glui_ws::kKeyDelete == GLUT_KEY_DELETE,
              "special keys");
static_assert(glui_ws::kCursorLeftArrow == GLUT_CURSOR_LEFT_ARROW && glui_ws::kCursorCycle == GLUT_CURSOR_CYCLE &&
              glui_ws::kCursorCrosshair == GLUT_CURSOR_CROSSHAIR &&
              glui_ws::kCursorUpDown == GLUT_CURSOR_UP_DOWN &&
              glui_ws::kCursorLeftRight == GLUT_CURSOR_LEFT_RIGHT, "cursors");

namespace {

// freeglut's entry callback says entered or left; the seam only needs the leaving. The callbacks
// are per window, so each window's own function is found by its id. Never freed: windows are
// never destroyed either.
std::vector<std::pair<int, void (*)()>>& left_callbacks = *new std::vector<std::pair<int, void (*)()>>;

void on_entry(int state) {
  if (state != GLUT_LEFT) return;
  const int id = glutGetWindow();
  for (const auto& w : left_callbacks)
    if (w.first == id) w.second();
}

// X keymaps make Shift+Tab the keysym ISO_Left_Tab, which has no text, so GLUT hands over the
// Shift key alone and no Tab. Bound to a tab character on GLUT's own connection (the display of
// the context glutCreateWindow made current), it reaches the keyboard callback as Tab with Shift
// held. Xlib matches a binding against the modifiers the keysym did not consume (Shift made it),
// so one binding for none and one for each combination of the lock keys. The binding is this
// client's own: no other program sees it.
void bind_shift_tab() {
  static bool bound = false;
  Display* display = glXGetCurrentDisplay();
  if (bound || !display) return;
  bound = true;
  // XRebindKeysym looks the lock keys' modifier bits up while it holds the display's lock; a
  // keyboard map not yet fetched would be requested under that lock and hang (Xlib is
  // thread-safe by default since 1.8). Fetching it here first keeps the request outside.
  XkbKeysymToModifiers(display, XK_Caps_Lock);
  KeySym locks[] = {XK_Caps_Lock, XK_Num_Lock};
  const unsigned char tab[] = {'\t'};
  XRebindKeysym(display, XK_ISO_Left_Tab, locks, 0, tab, 1);
  XRebindKeysym(display, XK_ISO_Left_Tab, locks, 1, tab, 1);
  XRebindKeysym(display, XK_ISO_Left_Tab, locks + 1, 1, tab, 1);
  XRebindKeysym(display, XK_ISO_Left_Tab, locks, 2, tab, 1);
}

}  // namespace

namespace glui_ws {

int create_window(const char* title, int x, int y, int width, int height,
                  const WindowCallbacks& callbacks) {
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
  bind_shift_tab();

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

void renderer_init() { ImGui_ImplOpenGL2_Init(); }
void renderer_new_frame() { ImGui_ImplOpenGL2_NewFrame(); }

void renderer_draw(ImDrawData* data, int width, int height, float red, float green, float blue) {
  glViewport(0, 0, width, height);
  glClearColor(red, green, blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL2_RenderDrawData(data);
}

}  // namespace glui_ws
