// spinner.cpp - the float spinner: label, a value field that drags, or takes typed text when
// clicked without a drag, and two arrow buttons that step (and repeat while held).
#include <cstdio>
#include <cstring>

#include <imgui.h>

#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"
#include "glui/value_math.h"

GLUI_Spinner::GLUI_Spinner(GLUI_Node* parent, const char* name, float* live_var, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_SPINNER, name, id, cb), live_(live_var), value_(0) {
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
  set_rect(0, 0, 0, 0);
  down_rect_ = up_rect_ = GLUI_Rect();
}

bool GLUI_Spinner::apply(float v) {
  v = apply_float_limits(v, low_, high_, limit_type_);
  bool changed = v != value_;
  value_ = v;
  if (live_) *live_ = v;
  return changed;
}

void GLUI_Spinner::draw(GLUI_FrameState& frame) {
  ImGui::PushID(this);
  glui_left_label(get_name(), ImGui::GetFrameHeight(), frame);
  ImGui::SetNextItemWidth(frame.field_width);
  if (typing_) {
    if (focus_requested_) {
      ImGui::SetKeyboardFocusHere();
      focus_requested_ = false;
    }
    bool enter = ImGui::InputText("##text", text_, sizeof text_,
                                  ImGuiInputTextFlags_EnterReturnsTrue |
                                      ImGuiInputTextFlags_AutoSelectAll);
    set_rect_from_item();
    if (ImGui::IsItemActive()) {
      typing_started_ = true;
      frame.focus_arrived = true;
    } else if (!typing_started_) {
      frame.awaiting_focus = true;
    }
    if (enter) {
      float v;
      if (parse_finite_float(text_, &v) && apply(v)) changed_by_user(frame);
      typing_ = false;
      frame.follow_up = true;
    } else if (typing_started_ && !ImGui::IsItemActive()) {
      typing_ = false;  // Escape, Tab or a click elsewhere: the typing is dropped
      frame.follow_up = true;
    }
  } else {
    float v = value_;
    ImGuiSliderFlags flags = ImGuiSliderFlags_NoInput;
    if (limit_type_ == GLUI_LIMIT_CLAMP) flags |= ImGuiSliderFlags_AlwaysClamp;
    bool clamp = limit_type_ == GLUI_LIMIT_CLAMP;
    if (ImGui::DragFloat("##drag", &v, drag_speed(), clamp ? low_ : 0.0f, clamp ? high_ : 0.0f,
                         "%.3f", flags) &&
        apply(v))
      changed_by_user(frame);
    set_rect_from_item();
    const ImGuiIO& io = ImGui::GetIO();
    float threshold = io.MouseDragThreshold;
    if (ImGui::IsItemDeactivated() && !ImGui::IsItemDeactivatedAfterEdit() &&
        io.MouseDragMaxDistanceSqr[0] < threshold * threshold) {
      typing_ = true;  // a click without a drag: type a value instead
      typing_started_ = false;
      focus_requested_ = true;
      std::snprintf(text_, sizeof text_, "%g", value_);
      frame.awaiting_focus = true;  // keys typed from now on are for the text box
    }
  }
  // PushButtonRepeat is Dear ImGui 1.86's call; later versions make it an item flag
  // (PushItemFlag with ImGuiItemFlags_ButtonRepeat).
  ImGui::PushButtonRepeat(true);
  ImGui::SameLine(0, glui_style::kSpinnerArrowGap);
  if (ImGui::ArrowButton("##down", ImGuiDir_Down) && apply(value_ - step())) changed_by_user(frame);
  bool held = ImGui::IsItemActive();
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  down_rect_ = {a.x, a.y, b.x, b.y};
  ImGui::SameLine(0, glui_style::kSpinnerArrowGap);
  if (ImGui::ArrowButton("##up", ImGuiDir_Up) && apply(value_ + step())) changed_by_user(frame);
  held = held || ImGui::IsItemActive();
  a = ImGui::GetItemRectMin();
  b = ImGui::GetItemRectMax();
  up_rect_ = {a.x, a.y, b.x, b.y};
  if (held) frame.follow_up = true;  // an arrow held down repeats: frames must go on without input
  ImGui::PopButtonRepeat();
  ImGui::PopID();
}
