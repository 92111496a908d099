// window_system.cpp - the toolkit's window system on the desktop (window_system.h): freeglut
// windows on X11 (opened as in the page: window_system_glut.cpp), Shift+Tab bound back to Tab,
// Dear ImGui's frames drawn with its OpenGL 2 renderer.
#include "glui/window_system.h"
#include "glui/window_system_glut.h"

#include <GL/freeglut.h>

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
  const int id = open_glut_window(title, x, y, width, height, callbacks);
  bind_shift_tab();
  return id;
}

// A desktop window's pixels are the screen's own: a panel drawn at the screen's density already
// takes the room it should.
void set_window_scale(int, float) {}
int current_window_right() { return glutGet(GLUT_WINDOW_X) + glutGet(GLUT_WINDOW_WIDTH); }

void renderer_init() { ImGui_ImplOpenGL2_Init(); }
void renderer_new_frame() { ImGui_ImplOpenGL2_NewFrame(); }

void renderer_draw(ImDrawData* data, int width, int height, float red, float green, float blue) {
  glViewport(0, 0, width, height);
  glClearColor(red, green, blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL2_RenderDrawData(data);
}

}  // namespace glui_ws
