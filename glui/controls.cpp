// controls.cpp - what every control shares (registration, callbacks, rectangles) and the simple
// controls: rollout, checkbox, button, separator.
#include <algorithm>
#include <chrono>
#include <cmath>

#include <imgui.h>
#include <imgui_internal.h>

#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"

double glui_clock() {
  using clock = std::chrono::steady_clock;
  static const clock::time_point start = clock::now();
  return std::chrono::duration<double>(clock::now() - start).count();
}

GLUI_Rect glui_left_label(const char* text, float row_height, const GLUI_FrameState& frame) {
  ImVec2 p = ImGui::GetCursorScreenPos();
  float x = ImGui::GetWindowPos().x + frame.label_x;
  float y = std::floor(p.y + (row_height - ImGui::GetTextLineHeight()) * 0.5f);
  ImGui::GetWindowDrawList()->AddText(ImVec2(x, y), ImGui::GetColorU32(ImGuiCol_Text), text);
  ImGui::SetCursorPosX(frame.value_x);
  ImVec2 size = ImGui::CalcTextSize(text);
  return {x, y, x + size.x, y + size.y};
}

void glui_value_text(ImVec2 a, ImVec2 b, const char* text, const char* axis, bool frame) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImGuiStyle& st = ImGui::GetStyle();
  if (frame) dl->AddRectFilled(a, b, ImGui::GetColorU32(ImGuiCol_FrameBg), st.FrameRounding);
  float y = std::floor((a.y + b.y - ImGui::GetTextLineHeight()) * 0.5f);
  if (axis)
    dl->AddText(ImVec2(a.x + st.FramePadding.x, y), ImGui::GetColorU32(glui_style::kPadAxisColour), axis);
  float w = ImGui::CalcTextSize(text).x;
  dl->AddText(ImVec2(std::floor(b.x - st.FramePadding.x - w), y), ImGui::GetColorU32(ImGuiCol_Text), text);
}

GLUI_Rect glui_field_note(const char* text, const ImVec4& colour, const GLUI_FrameState& frame) {
  const ImGuiStyle& st = ImGui::GetStyle();
  ImGui::SetCursorPosX(frame.label_x);
  ImVec2 p = ImGui::GetCursorScreenPos();
  float wrap = std::max(frame.row_right - frame.label_x - 2 * st.FramePadding.x, ImGui::GetFontSize());
  ImVec2 size = ImGui::CalcTextSize(text, nullptr, false, wrap);
  ImVec2 b(p.x + size.x + 2 * st.FramePadding.x, p.y + size.y + 2 * st.FramePadding.y);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(p, b, ImGui::GetColorU32(colour), st.FrameRounding);
  dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(p.x + st.FramePadding.x, p.y + st.FramePadding.y),
              IM_COL32_WHITE, text, nullptr, wrap);
  ImGui::Dummy(ImVec2(b.x - p.x, b.y - p.y));
  return {p.x, p.y, b.x, b.y};
}

namespace {
bool overlap(const GLUI_Rect& a, const GLUI_Rect& b) {
  return !a.empty() && !b.empty() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
}  // namespace

GLUI_Rect glui_place_beside(float w, float h, const GLUI_Rect& row, const GLUI_Rect& avoid,
                            float pointer_x, float width, float height, float margin, float gap) {
  float x0 = std::max(std::min(pointer_x, width - margin - w), margin);
  auto at = [&](float y0) { return GLUI_Rect{x0, y0, x0 + w, y0 + h}; };
  float below = row.y1 + gap, above = row.y0 - gap - h;
  for (float y0 : {below, above}) {
    GLUI_Rect r = at(y0);
    if (y0 >= margin && r.y1 <= height - margin && !overlap(r, avoid)) return r;
  }
  float y0 = height - margin - row.y1 >= row.y0 - margin ? below : above;
  return at(std::max(std::min(y0, height - margin - h), std::min(margin, height - h)));
}

// ---------------------------------------------------------------------------------------------
// GLUI_Control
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

// A row runs from where the control starts drawing to the end of its last item; a rollout's is
// its header alone, as its children have rows of their own.
void GLUI_Control::draw_row(GLUI_FrameState& frame) {
  ImVec2 start = ImGui::GetCursorScreenPos();
  draw(frame);
  GLUI_Rect row = rect_;
  if (kind_ != GLUI_KIND_ROLLOUT) {
    ImVec2 end = ImGui::GetItemRectMax();
    row = {start.x, start.y, end.x, end.y};
  }
  if (ImGui::IsWindowHovered() && ImGui::IsMouseHoveringRect(ImVec2(row.x0, row.y0),
                                                             ImVec2(row.x1, row.y1), false)) {
    frame.hovered = this;
    frame.hovered_row = row;
  }
}

void GLUI_Control::changed_by_user(GLUI_FrameState& frame) {
  frame.user_changed = true;
  if (cb_) frame.callbacks.emplace_back(cb_, id_);
}

void GLUI_Control::set_rect(float x0, float y0, float x1, float y1) { rect_ = {x0, y0, x1, y1}; }

void GLUI_Control::set_rect_from_item() {
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  set_rect(a.x, a.y, b.x, b.y);
}

// ---------------------------------------------------------------------------------------------
// GLUI_Rollout
// ---------------------------------------------------------------------------------------------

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

// A header from its indentation to the panel's right edge, shaded by its depth; when open, the
// children below it, indented one step.
void GLUI_Rollout::draw(GLUI_FrameState& frame) {
  ImGui::PushID(this);
  ImGui::SetNextItemOpen(open_, ImGuiCond_Always);
  const ImVec4& header = ImGui::GetStyle().Colors[ImGuiCol_Header];
  ImGui::PushStyleColor(ImGuiCol_Header, glui_style::header_colour(header, depth()));
  bool now_open = ImGui::CollapsingHeader(get_name());
  ImGui::PopStyleColor();
  set_rect_from_item();
  if (now_open != open_ && frame.clicked == this) {
    open_ = now_open;
    frame.follow_up = true;  // the window follows the new height
  }
  if (open_) {
    // The children's rows, indented, their headers kept in from the right; then the band under
    // them, drawn in this depth's channel below the rows (deeper bands lie over shallower ones).
    ImGuiWindow* window = ImGui::GetCurrentWindow();  // Dear ImGui 1.86 internals (WorkRect)
    float right = window->WorkRect.Max.x;
    window->WorkRect.Max.x = right - frame.inset_right;
    ImGui::Indent();
    for (GLUI_Control* c : children()) c->draw_row(frame);
    ImGui::Unindent();
    window->WorkRect.Max.x = right;
    ImGui::Dummy(ImVec2(0, std::round(glui_style::kBandBottom * frame.scale)));
    float bottom = ImGui::GetItemRectMax().y;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    int content = frame.band_channels - 1;
    if (depth() < content) dl->ChannelsSetCurrent(depth());
    // From under the header, so a header looks the same open or closed.
    GLUI_Rect h = rect();
    band_ = {h.x0, h.y1, h.x1, bottom};
    dl->AddRectFilled(ImVec2(h.x0, h.y1), ImVec2(h.x1, bottom),
                      ImGui::GetColorU32(glui_style::band_colour(depth())), ImGui::GetStyle().FrameRounding);
    dl->AddRect(ImVec2(h.x0, h.y1), ImVec2(h.x1, bottom), ImGui::GetColorU32(glui_style::kBandFrameColour),
                ImGui::GetStyle().FrameRounding);
    if (depth() < content) dl->ChannelsSetCurrent(content);
  }
  ImGui::PopID();
}

// ---------------------------------------------------------------------------------------------
// GLUI_Checkbox
// ---------------------------------------------------------------------------------------------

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

// Inside a rollout the box starts in the labels column, so the rollout's rows line up.
void GLUI_Checkbox::draw(GLUI_FrameState& frame) {
  ImGui::PushID(this);
  if (depth() > 0) ImGui::SetCursorPosX(frame.label_x);
  bool checked = value_ != 0;
  if (ImGui::Checkbox(get_name(), &checked) && frame.clicked == this) {
    set_int_val(checked ? 1 : 0);
    changed_by_user(frame);
  }
  set_rect_from_item();
  set_shown(value_ ? "1" : "0");
  ImGui::PopID();
}

// ---------------------------------------------------------------------------------------------
// GLUI_Button, GLUI_Separator
// ---------------------------------------------------------------------------------------------

GLUI_Button::GLUI_Button(GLUI_Node* parent, const char* name, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_BUTTON, name, id, cb) {}

// As wide as a spinner row, so buttons line up with the controls above them; inside a rollout
// it starts in the labels column.
void GLUI_Button::draw(GLUI_FrameState& frame) {
  ImGui::PushID(this);
  if (depth() > 0) ImGui::SetCursorPosX(frame.label_x);
  float label_w = ImGui::CalcTextSize(get_name()).x + ImGui::GetStyle().FramePadding.x * 2;
  float w = frame.row_right - ImGui::GetCursorPosX();
  if (w < label_w) w = label_w;
  if (ImGui::Button(get_name(), ImVec2(w, 0)) && frame.clicked == this) changed_by_user(frame);
  set_rect_from_item();
  ImGui::PopID();
}

GLUI_Separator::GLUI_Separator(GLUI_Node* parent)
    : GLUI_Control(parent, GLUI_KIND_SEPARATOR, "", -1, GLUI_CB()) {}

// A line with some air on both sides, so the button below it ("Quit") stands apart.
void GLUI_Separator::draw(GLUI_FrameState& frame) {
  float air = std::round(glui_style::kSeparatorAir * frame.scale);
  ImGui::Dummy(ImVec2(0, air));
  ImGui::Separator();
  set_rect_from_item();
  ImGui::Dummy(ImVec2(0, air));
}
