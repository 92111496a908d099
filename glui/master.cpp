// master.cpp - GLUI_Master: creates panels (a GLUT window each, headless ones for tests, or
// detached control trees that are only read), routes the panel windows' GLUT callbacks to their
// GLUI and runs the toolkit's idle work.
#include <GL/freeglut.h>

#include <algorithm>

#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>
// Last: Xlib's macros (None, Bool, Status) would otherwise reach the headers above.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "glui/font.h"
#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/layout_report.h"

GLUI_Master_Object GLUI_Master;

namespace {

// The panel windows start this small and grow to their contents at the first frame.
const int kFirstWidth = 200, kFirstHeight = 100;
// Room left below a panel that is taller than the screen (it scrolls instead).
const int kScreenMargin = 40;

GLUI* current_panel() { return GLUI_Master.find_glui(glutGetWindow()); }

void on_display() {
  if (GLUI* g = current_panel()) g->run_frame(0);
}
void on_reshape(int w, int h) {
  if (GLUI* g = current_panel()) g->reshape(w, h);
}
void on_mouse(int button, int state, int x, int y) {
  if (GLUI* g = current_panel()) g->mouse(button, state, x, y, glutGetModifiers());
}
void on_motion(int x, int y) {
  if (GLUI* g = current_panel()) g->motion(x, y);
}
// A shortcut acts once a press (a held Ctrl+S saves once): while its key is held, the panel's
// window ignores the X server's repeats, which freeglut then tells from presses and drops; the
// first key to come up on the panel lets repeats through again, so a key held in a field, or
// an arrow held on a spinner, still repeats.
void on_keyboard(unsigned char key, int, int) {
  GLUI* g = current_panel();
  if (g && g->keyboard(key, glutGetModifiers())) glutIgnoreKeyRepeat(1);
}
void on_keyboard_up(unsigned char, int, int) { glutIgnoreKeyRepeat(0); }
void on_special(int key, int, int) {
  if (GLUI* g = current_panel()) g->special(key);
}
void on_entry(int state) {
  if (state != GLUT_LEFT) return;
  if (GLUI* g = current_panel()) g->mouse_left();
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

// The panel window's own callbacks: keys typed in it never reach another window's handlers.
void install_callbacks() {
  glutDisplayFunc(on_display);
  glutReshapeFunc(on_reshape);
  glutMouseFunc(on_mouse);
  glutMotionFunc(on_motion);
  glutPassiveMotionFunc(on_motion);
  glutKeyboardFunc(on_keyboard);
  glutKeyboardUpFunc(on_keyboard_up);
  glutSpecialFunc(on_special);
  glutEntryFunc(on_entry);
}

}  // namespace

GLUI* GLUI_Master_Object::create_glui(const char* name, long, int x, int y) {
  int previous_window = glutGetWindow();
  int mode = glutGet(GLUT_INIT_DISPLAY_MODE);
  int init_x = glutGet(GLUT_INIT_WINDOW_X), init_y = glutGet(GLUT_INIT_WINDOW_Y);
  int init_w = glutGet(GLUT_INIT_WINDOW_WIDTH), init_h = glutGet(GLUT_INIT_WINDOW_HEIGHT);

  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowPosition(x < 0 || y < 0 ? -1 : x, x < 0 || y < 0 ? -1 : y);
  glutInitWindowSize(kFirstWidth, kFirstHeight);
  int id = glutCreateWindow(name);
  install_callbacks();
  bind_shift_tab();

  float scale = glui_screen_scale(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_WIDTH_MM));
  GLUI* g = new GLUI(name, id, kFirstWidth, kFirstHeight, scale);
  g->open_imgui();
  g->max_height_ = std::max(kFirstHeight, glutGet(GLUT_SCREEN_HEIGHT) - std::max(y, 0) - kScreenMargin);
  ImGuiContext* previous_ctx = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(g->ctx_);
  ImGui_ImplOpenGL2_Init();
  ImGui::SetCurrentContext(previous_ctx);
  panels_.push_back(g);
  GLUI_LayoutReport::attach_if_asked(g);  // the program under an end-to-end test

  // Leave GLUT as the caller had it.
  glutInitDisplayMode(static_cast<unsigned>(mode));
  glutInitWindowPosition(init_x, init_y);
  glutInitWindowSize(init_w, init_h);
  if (previous_window) glutSetWindow(previous_window);
  return g;
}

GLUI* GLUI_Master_Object::create_headless_glui(const char* name, int width, int height,
                                               float scale) {
  GLUI* g = new GLUI(name, 0, width, height, scale);
  g->open_imgui();
  panels_.push_back(g);
  return g;
}

GLUI* GLUI_Master_Object::create_detached_glui(const char* name, const void* (*start_of)(const void* live)) {
  GLUI* g = new GLUI(name, 0, 0, 0, 1.0f);  // no open_imgui(): that makes it detached
  g->start_of_ = start_of;
  return g;
}

GLUI::~GLUI() {
  for (GLUI_Control* c : controls_) delete c;
  if (ctx_) ImGui::DestroyContext(ctx_);
}

void GLUI_Master_Object::set_glutIdleFunc(void (*f)()) {
  user_idle_ = f;
  glutIdleFunc([] {
    GLUI_Master.run_idle_work();
    if (GLUI_Master.user_idle_) GLUI_Master.user_idle_();
  });
}

void GLUI_Master_Object::run_idle_work() {
  double now = glui_clock();
  // A stalled loop must not make a spin jump: at most a quarter second per pass.
  float dt = last_idle_ < 0 ? 0.0f : static_cast<float>(std::min(now - last_idle_, 0.25));
  last_idle_ = now;
  for (GLUI* g : panels_) g->idle_work(dt);
}

GLUI* GLUI_Master_Object::find_glui(int window_id) const {
  if (window_id == 0) return nullptr;
  for (GLUI* g : panels_)
    if (g->window_id_ == window_id) return g;
  return nullptr;
}
