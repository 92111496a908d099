// controls.cpp - drawing what every control shares (its row, its kind's drawing, the callbacks
// of a change) and the simple controls: rollout, checkbox, button, separator.
#include <algorithm>
#include <cmath>

#include <imgui.h>
#include <imgui_internal.h>

#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"

// ---------------------------------------------------------------------------------------------
// GLUI_Control
// ---------------------------------------------------------------------------------------------

void GLUI_Control::draw(GLUI_FrameState& frame) {
  switch (kind_) {
    case GLUI_KIND_ROLLOUT: static_cast<GLUI_Rollout*>(this)->draw(frame); break;
    case GLUI_KIND_SPINNER: static_cast<GLUI_Spinner*>(this)->draw(frame); break;
    case GLUI_KIND_TRANSLATION: static_cast<GLUI_Translation*>(this)->draw(frame); break;
    case GLUI_KIND_ROTATION: static_cast<GLUI_Rotation*>(this)->draw(frame); break;
    case GLUI_KIND_CHECKBOX: static_cast<GLUI_Checkbox*>(this)->draw(frame); break;
    case GLUI_KIND_BUTTON: static_cast<GLUI_Button*>(this)->draw(frame); break;
    case GLUI_KIND_SEPARATOR: static_cast<GLUI_Separator*>(this)->draw(frame); break;
  }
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

void GLUI_Control::set_rect_from_item() {
  ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  set_rect(a.x, a.y, b.x, b.y);
}

// ---------------------------------------------------------------------------------------------
// GLUI_Rollout
// ---------------------------------------------------------------------------------------------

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

// A line with some air on both sides, so the button below it ("Quit") stands apart.
void GLUI_Separator::draw(GLUI_FrameState& frame) {
  float air = std::round(glui_style::kSeparatorAir * frame.scale);
  ImGui::Dummy(ImVec2(0, air));
  ImGui::Separator();
  set_rect_from_item();
  ImGui::Dummy(ImVec2(0, air));
}
