// glui.cpp - the toolkit's control tree: every control's place in it, its label, id, callback
// and tooltip, the panel object that holds them (found by label), the program-side redraw
// requests and the detached trees that are only read. Nothing here draws, takes input or
// needs a window: what does is glui's drawing and input (controls.cpp, panel_frame.cpp, ...).
// The controls' values and limits are in control_values.cpp.
//
// Index:
//  [SECTION] The clock
//  [SECTION] Controls in the tree
//  [SECTION] The panel's tree
//  [SECTION] Detached trees
#include <chrono>
#include <string>

#include "glui/glui.h"

GLUI_Master_Object GLUI_Master;

// ---------------------------------------------------------------------------------------------
// [SECTION] The clock
// ---------------------------------------------------------------------------------------------

double glui_clock() {
  using clock = std::chrono::steady_clock;
  static const clock::time_point start = clock::now();
  return std::chrono::duration<double>(clock::now() - start).count();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Controls in the tree
// ---------------------------------------------------------------------------------------------

GLUI_Control::GLUI_Control(GLUI_Node* parent, GLUI_Kind kind, const char* name, int id, GLUI_CB cb)
    : kind_(kind), name_(name ? name : ""), id_(id), cb_(cb), parent_(parent), depth_(0) {
  parent->children_.push_back(this);
  parent->get_glui()->controls_.push_back(this);
  for (GLUI_Control* p = parent->as_control(); p; p = p->parent_control()) ++depth_;
}

float GLUI_Control::value(int) const { return 0; }

bool GLUI_Control::is_shown() const {
  for (GLUI_Control* p = parent_control(); p; p = p->parent_control())
    if (!static_cast<GLUI_Rollout*>(p)->is_open()) return false;
  return true;
}

void GLUI_Control::set_rect(float x0, float y0, float x1, float y1) { rect_ = {x0, y0, x1, y1}; }

GLUI_Rollout::GLUI_Rollout(GLUI_Node* parent, const char* name, int open, int type)
    : GLUI_Control(parent, GLUI_KIND_ROLLOUT, name, -1, GLUI_CB()),
      GLUI_Node(parent->get_glui()),
      open_(open != 0),
      type_(type) {}

void GLUI_Rollout::open() {
  open_ = true;
  get_glui()->post_redraw();
}

void GLUI_Rollout::close() {
  open_ = false;
  get_glui()->post_redraw();
}

GLUI_Checkbox::GLUI_Checkbox(GLUI_Node* parent, const char* name, int* live_var, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_CHECKBOX, name, id, cb), value_(0) {
  live_ = bind_live(live_var, &value_, 1);
  pull_live();
}

void GLUI_Checkbox::set_int_val(int v) {
  value_ = v != 0;
  if (live_) *live_ = value_;
}

bool GLUI_Checkbox::differs_from_live() const { return live_ && *live_ != value_; }

void GLUI_Checkbox::pull_live() {
  if (live_) value_ = *live_;
}

GLUI_Button::GLUI_Button(GLUI_Node* parent, const char* name, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_BUTTON, name, id, cb) {}

GLUI_Separator::GLUI_Separator(GLUI_Node* parent)
    : GLUI_Control(parent, GLUI_KIND_SEPARATOR, "", -1, GLUI_CB()) {}

// ---------------------------------------------------------------------------------------------
// [SECTION] The panel's tree
// ---------------------------------------------------------------------------------------------

GLUI::GLUI(const char* name, int window_id, int width, int height, float scale) : GLUI_Node(this) {
  name_ = name ? name : "";
  window_id_ = window_id;
  scale_ = scale;
  width_ = width;
  height_ = height;
}

GLUI::~GLUI() {
  for (GLUI_Control* c : controls_) delete c;
  if (ctx_ && close_context_) close_context_(ctx_);
}

GLUI_Control* GLUI::control_labelled(const char* parent, const char* label) const {
  std::string p = parent ? parent : "", l = label ? label : "";
  for (GLUI_Control* c : controls_) {
    const GLUI_Control* up = c->parent_control();
    if (l == c->get_name() && p == (up ? up->get_name() : "")) return c;
  }
  return nullptr;
}

bool GLUI::set_tooltip(const char* parent, const char* label, const char* text) {
  GLUI_Control* c = control_labelled(parent, label);
  if (c) c->set_tooltip(text);
  return c != nullptr;
}

void GLUI::sync_live() {
  if (is_detached() || redraw_posted_ || redraw_deferred_) return;
  for (const GLUI_Control* c : controls_) {
    if (c->is_shown() && c->differs_from_live()) {
      request_program_redraw();
      return;
    }
  }
}

// Changes the program makes are shown at a pace a person can follow: a redraw at most every
// redraw_interval_, the rest deferred to the idle work.
void GLUI::request_program_redraw() {
  if (redraw_posted_) return;
  if (last_frame_time_ < 0 || glui_clock() - last_frame_time_ >= redraw_interval_)
    post_redraw();
  else
    redraw_deferred_ = true;
}

void GLUI::post_redraw() {
  redraw_posted_ = true;
  redraw_deferred_ = false;
  if (window_id_ && post_redisplay_) post_redisplay_(window_id_);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Detached trees
// ---------------------------------------------------------------------------------------------

GLUI* GLUI_Master_Object::create_detached_glui(const char* name, const void* (*start_of)(const void* live)) {
  GLUI* g = new GLUI(name, 0, 0, 0, 1.0f);  // no open_imgui(): that makes it detached
  g->start_of_ = start_of;
  return g;
}
