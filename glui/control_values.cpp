// control_values.cpp - what each control holds, with no drawing: a spinner's value, limits,
// steps and notes, a pad's floats, a rotation ball's matrix and spin; each bound to its live
// variable (or, in a detached tree, to its own copy).
//
// Index:
//  [SECTION] GLUI_Spinner
//  [SECTION] GLUI_Translation
//  [SECTION] GLUI_Rotation
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "glui/arcball.h"
#include "glui/glui.h"
#include "glui/value_math.h"

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// A damped spin stops below this rate (radians per second).
const float kSpinStopRate = 1e-3f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] GLUI_Spinner
// ---------------------------------------------------------------------------------------------

GLUI_Spinner::GLUI_Spinner(GLUI_Node* parent, const char* name, float* live_var, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_SPINNER, name, id, cb), value_(0) {
  live_ = bind_live(live_var, &value_, 1);
  pull_live();
}

void GLUI_Spinner::set_float_limits(float low, float high, int limit_type) {
  low_ = low;
  high_ = high;
  limit_type_ = limit_type;
  float clamped = apply_float_limits(value_, low_, high_, limit_type_);
  if (clamped != value_) apply(clamped);
}

void GLUI_Spinner::set_float_val(float v) { apply(v); }

float GLUI_Spinner::step() const { return spinner_step(low_, high_, limit_type_); }

float GLUI_Spinner::drag_speed() const { return spinner_drag_speed(low_, high_, limit_type_); }

bool GLUI_Spinner::differs_from_live() const {
  return live_ && std::memcmp(live_, &value_, sizeof value_) != 0;
}

void GLUI_Spinner::pull_live() {
  if (live_) value_ = *live_;
}

void GLUI_Spinner::forget_rects() {
  GLUI_Control::forget_rects();
  down_rect_ = up_rect_ = note_rect_ = GLUI_Rect();
}

bool GLUI_Spinner::apply(float v) {
  v = apply_float_limits(v, low_, high_, limit_type_);
  bool changed = v != value_;
  value_ = v;
  if (live_) *live_ = v;
  return changed;
}

// The text box takes at most sizeof text_ - 1 characters; past that, keys would vanish unseen.
void GLUI_Spinner::put_note_away() {
  if (!is_typing()) clamped_.clear();
}

const char* GLUI_Spinner::note() const {
  if (!is_typing()) return clamped_.c_str();
  if (refused_) return refusal_.c_str();
  if (std::strlen(text_) >= sizeof text_ - 1) return "the field is full: 63 characters at most";
  return "";
}

// Why typed text is no number. A decimal comma is the likeliest slip: the note shows the number
// with a point, to be typed as it shows.
std::string GLUI_Spinner::refusal_note(const char* typed) {
  std::string dotted = typed;
  size_t first = dotted.find_first_not_of(" \t"), last = dotted.find_last_not_of(" \t");
  dotted = first == std::string::npos ? "" : dotted.substr(first, last - first + 1);
  bool comma = false;
  for (char& c : dotted)
    if (c == ',') c = '.', comma = true;
  float v;
  if (comma && parse_finite_float(dotted.c_str(), &v)) return "use a point: " + dotted;
  return "not a number; Esc cancels";
}

// ---------------------------------------------------------------------------------------------
// [SECTION] GLUI_Translation
// ---------------------------------------------------------------------------------------------

GLUI_Translation::GLUI_Translation(GLUI_Node* parent, const char* name, int trans_type,
                                   float* live_var, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_TRANSLATION, name, id, cb), type_(trans_type) {
  live_ = bind_live(live_var, values_, value_count());
  pull_live();
}

bool GLUI_Translation::differs_from_live() const {
  return live_ && std::memcmp(live_, values_, sizeof(float) * value_count()) != 0;
}

void GLUI_Translation::pull_live() {
  if (live_) std::memcpy(values_, live_, sizeof(float) * value_count());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] GLUI_Rotation
// ---------------------------------------------------------------------------------------------

GLUI_Rotation::GLUI_Rotation(GLUI_Node* parent, const char* name, float* live_var, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_ROTATION, name, id, cb) {
  std::memcpy(matrix_, kIdentity, sizeof matrix_);
  live_ = bind_live(live_var, matrix_, 16);
  pull_live();
}

void GLUI_Rotation::get_spin_axis(float axis[3]) const { std::memcpy(axis, axis_, sizeof axis_); }

void GLUI_Rotation::get_float_array_val(float m[16]) const { std::memcpy(m, matrix_, sizeof matrix_); }

void GLUI_Rotation::set_float_array_val(const float m[16]) {
  std::memcpy(matrix_, m, sizeof matrix_);
  write_live();
}

bool GLUI_Rotation::differs_from_live() const {
  return live_ && std::memcmp(live_, matrix_, sizeof matrix_) != 0;
}

// The live variable differs from what the ball last wrote only when the program wrote it (a view
// reset): the ball takes it and stops spinning, or the reset would only last one pass.
void GLUI_Rotation::pull_live() {
  if (!live_ || std::memcmp(live_, matrix_, sizeof matrix_) == 0) return;
  std::memcpy(matrix_, live_, sizeof matrix_);
  spinning_ = false;
}

void GLUI_Rotation::write_live() {
  if (live_) std::memcpy(live_, matrix_, sizeof matrix_);
}

bool GLUI_Rotation::advance_spin(float seconds) {
  pull_live();
  if (!spinning_ || !(seconds > 0)) return false;
  rotate_matrix(matrix_, axis_, spin_rate_ * seconds);
  write_live();
  if (damping_ < 1.0f) {
    spin_rate_ *= static_cast<float>(std::pow(std::max(damping_, 0.0f), seconds * 60.0));
    if (spin_rate_ < kSpinStopRate) spinning_ = false;
  }
  callback()(get_id());
  return true;
}
