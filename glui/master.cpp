// master.cpp - GLUI_Master: creates panels (a window each, headless ones for tests, or
// detached control trees that are only read), routes the panel windows' callbacks to their
// GLUI, says where a panel's window stands, and runs the toolkit's idle work.
#include <algorithm>

#include <imgui.h>

#include "glui/font.h"
#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/layout_report.h"
#include "glui/window_system.h"

namespace {

// The panel windows start this small and grow to their contents at the first frame.
const int kFirstWidth = 200, kFirstHeight = 100;
// Room left below a panel that is taller than the screen (it scrolls instead).
const int kScreenMargin = 40;

GLUI* current_panel() { return GLUI_Master.find_glui(glui_ws::current_window()); }

void on_display() {
  if (GLUI* g = current_panel()) g->run_frame(0);
}
void on_reshape(int w, int h) {
  if (GLUI* g = current_panel()) g->reshape(w, h);
}
void on_mouse(int button, int state, int x, int y) {
  if (GLUI* g = current_panel()) g->mouse(button, state, x, y, glui_ws::modifiers());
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
  if (g && g->keyboard(key, glui_ws::modifiers())) glui_ws::ignore_key_repeat(true);
}
void on_keyboard_up(unsigned char, int, int) { glui_ws::ignore_key_repeat(false); }
void on_special(int key, int, int) {
  if (GLUI* g = current_panel()) g->special(key);
}
void on_pointer_left() {
  if (GLUI* g = current_panel()) g->mouse_left();
}

// The panel window's own callbacks: keys typed in it never reach another window's handlers.
glui_ws::WindowCallbacks panel_callbacks() {
  glui_ws::WindowCallbacks c;
  c.display = on_display;
  c.reshape = on_reshape;
  c.mouse = on_mouse;
  c.motion = on_motion;
  c.keyboard = on_keyboard;
  c.keyboard_up = on_keyboard_up;
  c.special = on_special;
  c.pointer_left = on_pointer_left;
  return c;
}

}  // namespace

GLUI* GLUI_Master_Object::create_glui(const char* name, long, int x, int y) {
  const int previous_window = glui_ws::current_window();
  const int id = glui_ws::create_window(name, x, y, kFirstWidth, kFirstHeight, panel_callbacks());

  float scale = glui_screen_scale(glui_ws::screen_width(), glui_ws::screen_width_mm());
  glui_ws::set_window_scale(id, scale);
  GLUI* g = new GLUI(name, id, kFirstWidth, kFirstHeight, scale);
  g->post_redisplay_ = glui_ws::post_redisplay;
  g->open_imgui();
  g->max_height_ = std::max(kFirstHeight, glui_ws::screen_height() - std::max(y, 0) - kScreenMargin);
  ImGuiContext* previous_ctx = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(g->ctx_);
  glui_ws::renderer_init();
  ImGui::SetCurrentContext(previous_ctx);
  panels_.push_back(g);
  GLUI_LayoutReport::attach_if_asked(g);  // the program under an end-to-end test

  if (previous_window) glui_ws::set_current_window(previous_window);
  return g;
}

GLUI* GLUI_Master_Object::create_headless_glui(const char* name, int width, int height,
                                               float scale) {
  GLUI* g = new GLUI(name, 0, width, height, scale);
  g->open_imgui();
  panels_.push_back(g);
  return g;
}

int GLUI::placed_right() const {
  if (window_id_ == 0) return 0;  // a headless panel stands nowhere
  const int previous = glui_ws::current_window();
  glui_ws::set_current_window(window_id_);
  const int right = glui_ws::current_window_right();
  if (previous != 0) glui_ws::set_current_window(previous);
  return right;
}

void GLUI_Master_Object::set_glutIdleFunc(void (*f)()) {
  user_idle_ = f;
  glui_ws::set_idle_function([] {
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
