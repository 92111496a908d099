// spinner.cpp - the float spinner: label, a value field that drags, or takes typed text when
// clicked without a drag, and two arrow buttons that step (and repeat, faster and faster, while
// held).
#include "glui/window_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <imgui.h>
#include <imgui_internal.h>

#include "base/decimal.h"
#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"
#include "glui/value_math.h"

// The label, the value field (its value shown, or the text box being typed into), the arrows,
// and beside them, over the panel, the field's note while there is one.
void GLUI_Spinner::draw(GLUI_FrameState& frame) {
  ImGui::PushID(this);
  set_label_rect(glui_left_label(get_name(), ImGui::GetFrameHeight(), frame));
  ImGui::SetNextItemWidth(frame.field_width);
  if (is_typing())
    draw_text_box(frame);
  else
    draw_value(frame);
  draw_arrows(frame);
  if (!clamped_.empty()) {
    const double left = std::min(clamped_until_frame_ - frame.time, clamped_until_clock_ - glui_clock());
    if (left <= 0)
      clamped_.clear();
    else
      frame.wake_after(left);
  }
  if (note()[0]) {
    // A typing refused or full is red; a number kept as the limits changed it is told as the
    // panel's other news is.
    const GLUI_Rect label = label_rect();
    const GLUI_Rect row{std::min(label.x0, rect().x0), std::min(label.y0, rect().y0), up_rect_.x1,
                        std::max(label.y1, rect().y1)};
    note_rect_ = glui_field_note(note(), is_typing() ? glui_style::kRefusedNoteColour : glui_style::kNoteColour,
                                 row, &note_offset_, frame);
  } else {
    note_offset_ = kNoNoteOffset;
  }
  if (is_typing()) frame.typing = true;
  ImGui::PopID();
}

// The value, right-aligned in a field that drags it; a click without a drag opens the field for
// typing.
void GLUI_Spinner::draw_value(GLUI_FrameState& frame) {
  if (frame.wheel_spinner == this && frame.wheel_steps) step_by(frame.wheel_steps, frame);
  // Dear ImGui centres a drag field's number; ours stands right-aligned as in every value box
  // of the panel, so the field is drawn without one and the number put in after.
  float v = value_;
  ImGuiSliderFlags flags = ImGuiSliderFlags_NoInput | ImGuiSliderFlags_NoRoundToFormat;
  if (limit_type_ == GLUI_LIMIT_CLAMP) flags |= ImGuiSliderFlags_AlwaysClamp;
  bool clamp = limit_type_ == GLUI_LIMIT_CLAMP;
  int decimals = value_decimals(step());
  if (ImGui::DragFloat("##drag", &v, drag_speed(), clamp ? low_ : 0.0f, clamp ? high_ : 0.0f, "",
                       flags)) {
    float unit = static_cast<float>(std::pow(10.0, -decimals));  // a drag moves by what shows
    if (apply(std::round(v / unit) * unit)) changed_by_user(frame);
  }
  set_rect_from_item();
  if (ImGui::IsItemHovered() || ImGui::IsItemActive()) frame.cursor = glui_ws::kCursorLeftRight;
  char shown[64];
  std::snprintf(shown, sizeof shown, "%.*f", decimals, value_);
  set_shown(shown);
  glui_value_text(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), shown, nullptr, false);
  const ImGuiIO& io = ImGui::GetIO();
  float threshold = io.MouseDragThreshold;
  if (ImGui::IsItemDeactivated() && !ImGui::IsItemDeactivatedAfterEdit() &&
      io.MouseDragMaxDistanceSqr[0] < threshold * threshold && frame.clicked == this) {
    begin_typing(frame);  // a click without a drag: type a value instead
  }
}

// The field as a text box: it asks for the keyboard once, steps on the stepping keys and the
// wheel, and ends as the keys and clicks say.
void GLUI_Spinner::draw_text_box(GLUI_FrameState& frame) {
  if (mode_ == Mode::ASKING_FOCUS) {
    ImGui::SetKeyboardFocusHere();
    mode_ = Mode::AWAITING_FOCUS;
  }
  bool enter = text_box_input(frame);
  set_rect_from_item();
  set_shown(text_);
  bool active = ImGui::IsItemActive();
  if (active) {
    mode_ = Mode::TYPING;
    frame.focus_arrived = true;
  } else if (mode_ == Mode::AWAITING_FOCUS) {
    frame.awaiting_focus = true;
  }
  // The box had the keyboard and has lost it: to a click elsewhere, or to Escape.
  bool left = mode_ == Mode::TYPING && !active;
  int keyed = stepping_keys(active, frame);
  bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
  // Dear ImGui 1.86 does not move on from a text box at Tab by itself: the spinner does.
  bool tab = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Tab), false);
  if (keyed) {
    step_by(keyed, frame);
  } else if (left && escape) {
    mode_ = Mode::SHOWING;  // Escape alone drops the typing
    refused_ = false;
    frame.follow_up = true;
  } else if (enter || (active && tab) || left) {
    // Enter, Tab, Shift-Tab or a click elsewhere: the typing is applied, as in every desktop
    // spin box.
    end_typing(tab, frame);
  }
}

// Each typing is a text box of its own id. Dear ImGui keeps a field's edit state (cursor, undo
// and redo) by id and takes it up again when the same id is edited anew; the text the old edits
// point into is gone by then, so Ctrl+Z or Ctrl+Y would replay them past the end of the new text
// and fail Dear ImGui's assertions, ending the program. Refused text is marked. Returns whether
// Enter was pressed.
bool GLUI_Spinner::text_box_input(const GLUI_FrameState& frame) {
  ImGui::PushID(typing_count_);
  if (refused_) {
    ImGui::PushStyleColor(ImGuiCol_FrameBg, glui_style::kRefusedFieldColour);
    ImGui::PushStyleColor(ImGuiCol_Border, glui_style::kRefusedBorderColour);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, std::round(frame.scale));
  }
  bool enter = ImGui::InputText("##text", text_, sizeof text_,
                                ImGuiInputTextFlags_EnterReturnsTrue |
                                    ImGuiInputTextFlags_AutoSelectAll);
  if (refused_) {
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
  }
  ImGui::PopID();
  return enter;
}

// Steps asked of the text box this frame: Up and Down one, Page Up and Page Down ten, as in
// desktop spin boxes (a held key repeats by the keyboard's own repeat), and the wheel's.
int GLUI_Spinner::stepping_keys(bool active, const GLUI_FrameState& frame) const {
  int keyed = 0;
  if (active) {
    const int keys[4][2] = {{ImGuiKey_UpArrow, 1}, {ImGuiKey_DownArrow, -1},
                            {ImGuiKey_PageUp, 10}, {ImGuiKey_PageDown, -10}};
    for (const auto& k : keys)
      if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(k[0]), false)) keyed += k[1];
  }
  if (frame.wheel_spinner == this) keyed += frame.wheel_steps;
  return keyed;
}

// Applies the typed number and closes the field (a Tab goes on to the next spinner); text that
// is no number keeps the field open instead, marked, and asks for the keyboard again.
void GLUI_Spinner::end_typing(bool tab, GLUI_FrameState& frame) {
  float v;
  if (parse_finite_float(text_, &v)) {
    const float kept = apply_float_limits(v, low_, high_, limit_type_);
    if (kept != v) {  // kept, changed: say so rather than change a typed value without a word
      clamped_ = exact_text(kept) + (kept > v ? " is the least" : " is the most");
      clamped_until_frame_ = frame.time + kClampNoteSeconds;
      clamped_until_clock_ = glui_clock() + kClampNoteSeconds;
    }
    if (apply(v)) changed_by_user(frame);
    mode_ = Mode::SHOWING;
    refused_ = false;
    if (tab) {
      frame.tab_from = this;
      frame.tab_direction = ImGui::GetIO().KeyShift ? -1 : 1;
    }
  } else {
    refused_ = true;
    refusal_ = refusal_note(text_);
    mode_ = Mode::ASKING_FOCUS;
    frame.awaiting_focus = true;
  }
  frame.follow_up = true;
}

// The two step arrows, right of the field.
void GLUI_Spinner::draw_arrows(GLUI_FrameState& frame) {
  ImGui::SameLine(0, frame.gap);
  bool held = step_arrow("##down", ImGuiDir_Down, -1, frame, &down_rect_);
  ImGui::SameLine(0, frame.gap);
  held = step_arrow("##up", ImGuiDir_Up, +1, frame, &up_rect_) || held;
  if (held) frame.follow_up = true;  // an arrow held down repeats: frames must go on without input
}

void GLUI_Spinner::step_by(int n, GLUI_FrameState& frame) {
  bool changed = false;
  float typed;
  if (is_typing() && parse_finite_float(text_, &typed)) changed = apply(typed);
  for (int i = 0; i < std::abs(n); ++i) changed = apply(spinner_stepped(value_, step(), n > 0 ? 1 : -1)) || changed;
  if (changed) changed_by_user(frame);
  if (is_typing()) begin_typing(frame);  // the field shows the new value, selected, and keeps the keyboard
}

void GLUI_Spinner::begin_typing(GLUI_FrameState& frame) {
  mode_ = Mode::ASKING_FOCUS;
  refused_ = false;
  clamped_.clear();
  ++typing_count_;
  std::snprintf(text_, sizeof text_, "%g", value_);
  frame.awaiting_focus = true;  // keys typed from now on are for the text box
  frame.follow_up = true;
}

// The arrow steps once as it is pressed, so a quick click counts; held, it repeats, faster
// after about a second.
bool GLUI_Spinner::step_arrow(const char* id, int dir, int direction, GLUI_FrameState& frame,
                              GLUI_Rect* rect) {
  float side = ImGui::GetFrameHeight();
  bool pressed = ImGui::ArrowButtonEx(id, static_cast<ImGuiDir>(dir), ImVec2(side, side),
                                      ImGuiButtonFlags_PressedOnClick);
  bool held = ImGui::IsItemActive();
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  *rect = {a.x, a.y, b.x, b.y};
  int steps = 0;
  float factor = 1;
  if (pressed) {
    hold_direction_ = direction;
    hold_start_ = frame.time;
    hold_repeats_ = 0;
    steps = 1;
  } else if (held && hold_direction_ == direction) {
    double t = frame.time - hold_start_;
    int due = spinner_hold_repeats(t);
    steps = due - hold_repeats_;
    hold_repeats_ = due;
    factor = spinner_hold_factor(t);
  }
  bool changed = false;
  for (int i = 0; i < steps; ++i)
    changed = apply(spinner_stepped(value_, step() * factor, direction)) || changed;
  if (changed) changed_by_user(frame);
  return held;
}
