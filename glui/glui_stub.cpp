// glui_stub.cpp - first compiling cut of the toolkit: values, limits and live variables only.
#include "glui/glui.h"

#include <algorithm>
#include <cstring>

// Builds the tree of controls and carries numbers between each control and the program's variable,
// without drawing anything. A control's constructor enters it both in its parent's children_ and
// in the panel's controls_, so the parent has to exist first. Spinner values pass through apply,
// which limits them and writes the live variable; the rotation and checkbox setters write theirs
// directly. Live variables are held by pointer, so they must outlast the controls' use of them.
GLUI_Master_Object GLUI_Master;

float GLUI_Control::value(int) const { return 0; }
// The parent is dereferenced at once and must not be null; a null name becomes an empty string.
GLUI_Control::GLUI_Control(GLUI_Node* parent, GLUI_Kind kind, const char* name, int id, GLUI_CB cb)
    : kind_(kind), name_(name ? name : ""), id_(id), cb_(cb), parent_(parent), depth_(0) {
  parent->children_.push_back(this);
  parent->get_glui()->controls_.push_back(this);
  // Depth counts the controls around this one: a spinner in a rollout that itself sits in a
  // top-level rollout gets 2.
  for (GLUI_Control* p = parent->as_control(); p; p = p->parent_control()) ++depth_;
}
void GLUI_Control::changed_by_user(GLUI_FrameState&) {}
void GLUI_Control::set_rect(float x0, float y0, float x1, float y1) { rect_ = {x0, y0, x1, y1}; }

GLUI_Rollout::GLUI_Rollout(GLUI_Node* parent, const char* name, int open, int type)
    : GLUI_Control(parent, GLUI_KIND_ROLLOUT, name, -1, GLUI_CB()), GLUI_Node(parent->get_glui()),
      open_(open != 0), type_(type) {}
void GLUI_Rollout::open() { open_ = true; }
void GLUI_Rollout::close() { open_ = false; }
void GLUI_Rollout::draw(GLUI_FrameState&) {}

GLUI_Spinner::GLUI_Spinner(GLUI_Node* parent, const char* name, float* live, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_SPINNER, name, id, cb), live_(live), value_(live ? *live : 0) {}
// Applying the current value again makes new limits hold at once, in the live variable too: with a
// value of 12, clamping to 0..10 stores 10 in both.
void GLUI_Spinner::set_float_limits(float lo, float hi, int t) {
  low_ = lo; high_ = hi; limit_type_ = t;
  apply(value_);
}
void GLUI_Spinner::set_float_val(float v) { apply(v); }
float GLUI_Spinner::step() const { return 0.1f; }
float GLUI_Spinner::drag_speed() const { return 0.01f; }
// The comparison is exact, and a spinner without a live variable never differs.
bool GLUI_Spinner::differs_from_live() const { return live_ && *live_ != value_; }
void GLUI_Spinner::draw(GLUI_FrameState&) {}
void GLUI_Spinner::pull_live() { if (live_) value_ = *live_; }
// The live variable is written even when the value stays the same, so a change the program made
// there since is overwritten. The result speaks of value_ alone.
bool GLUI_Spinner::apply(float v) {
  if (limit_type_ == GLUI_LIMIT_CLAMP) v = std::min(std::max(v, low_), high_);
  bool changed = v != value_;
  value_ = v;
  if (live_) *live_ = v;
  return changed;
}

GLUI_Translation::GLUI_Translation(GLUI_Node* parent, const char* name, int t, float* live, int id,
                                   GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_TRANSLATION, name, id, cb), type_(t), live_(live) {
  pull_live();
}
bool GLUI_Translation::differs_from_live() const { return false; }
void GLUI_Translation::draw(GLUI_FrameState&) {}
void GLUI_Translation::pull_live() {
  // The live array must hold at least value_count() floats.
  if (live_) for (int i = 0; i < value_count(); ++i) values_[i] = live_[i];
}

GLUI_Rotation::GLUI_Rotation(GLUI_Node* parent, const char* name, float* live, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_ROTATION, name, id, cb), live_(live) {
  static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Without a live matrix the ball starts unrotated; otherwise 16 floats are read from the
  // program's array.
  std::memcpy(matrix_, live ? live : identity, sizeof matrix_);
}
// The size comes from the member because an array parameter is really a pointer, whose sizeof
// would be the pointer's own.
void GLUI_Rotation::get_spin_axis(float a[3]) const { std::memcpy(a, axis_, sizeof axis_); }
bool GLUI_Rotation::advance_spin(float) { return false; }
void GLUI_Rotation::get_float_array_val(float m[16]) const { std::memcpy(m, matrix_, sizeof matrix_); }
void GLUI_Rotation::set_float_array_val(const float m[16]) {
  std::memcpy(matrix_, m, sizeof matrix_);
  write_live();
}
bool GLUI_Rotation::differs_from_live() const { return false; }
void GLUI_Rotation::draw(GLUI_FrameState&) {}
void GLUI_Rotation::pull_live() {}
void GLUI_Rotation::write_live() { if (live_) std::memcpy(live_, matrix_, sizeof matrix_); }

GLUI_Checkbox::GLUI_Checkbox(GLUI_Node* parent, const char* name, int* live, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_CHECKBOX, name, id, cb), live_(live), value_(live ? *live : 0) {}
// Any nonzero number is stored as 1, so setting 5 leaves 1 in the live variable too.
void GLUI_Checkbox::set_int_val(int v) { value_ = v != 0; if (live_) *live_ = value_; }
bool GLUI_Checkbox::differs_from_live() const { return false; }
void GLUI_Checkbox::draw(GLUI_FrameState&) {}
void GLUI_Checkbox::pull_live() {}

GLUI_Button::GLUI_Button(GLUI_Node* parent, const char* name, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_BUTTON, name, id, cb) {}
void GLUI_Button::draw(GLUI_FrameState&) {}
GLUI_Separator::GLUI_Separator(GLUI_Node* parent)
    : GLUI_Control(parent, GLUI_KIND_SEPARATOR, "", -1, GLUI_CB()) {}
void GLUI_Separator::draw(GLUI_FrameState&) {}

// The panel is the root of its own tree: it hands itself to GLUI_Node as the panel its controls
// belong to.
GLUI::GLUI(const char* name, int window_id, int w, int h)
    : GLUI_Node(this), name_(name), window_id_(window_id), width_(w), height_(h) {}
void GLUI::sync_live() {}
void GLUI::mouse(int, int, int, int) {}
void GLUI::motion(int, int) {}
void GLUI::keyboard(unsigned char, int) {}
void GLUI::special(int) {}
void GLUI::mouse_left() {}
void GLUI::run_frame(float) { ++frame_count_; }
bool GLUI::wants_frame() const { return false; }
void GLUI::reshape(int w, int h) { width_ = w; height_ = h; }
void GLUI::idle_work(float) {}

GLUI* GLUI_Master_Object::create_glui(const char* name, long, int, int) {
  panels_.push_back(new GLUI(name, 0, 300, 200));
  return panels_.back();
}
// Window id 0 means there is no GLUT window behind the panel.
GLUI* GLUI_Master_Object::create_headless_glui(const char* name, int w, int h) {
  panels_.push_back(new GLUI(name, 0, w, h));
  return panels_.back();
}
void GLUI_Master_Object::set_glutIdleFunc(void (*f)()) { user_idle_ = f; }
void GLUI_Master_Object::run_idle_work() {}
GLUI* GLUI_Master_Object::find_glui(int) const { return nullptr; }
