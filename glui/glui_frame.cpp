// glui_frame.cpp - the drawing helpers the controls share while a frame is built (glui_frame.h).
#include "glui/glui_frame.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "glui/style.h"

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

GLUI_Rect glui_field_note(const char* text, const ImVec4& colour, const GLUI_Rect& row, float* offset,
                          GLUI_FrameState& frame) {
  const ImGuiStyle& st = ImGui::GetStyle();
  const float x0 = ImGui::GetWindowPos().x + frame.label_x;
  const float wrap = std::max(frame.row_right - frame.label_x - 2 * st.FramePadding.x, ImGui::GetFontSize());
  const ImVec2 size = ImGui::CalcTextSize(text, nullptr, false, wrap);
  const float w = size.x + 2 * st.FramePadding.x, h = size.y + 2 * st.FramePadding.y;
  const float gap = std::floor(st.ItemSpacing.y / 2), height = ImGui::GetWindowHeight();
  auto overlap = [](const GLUI_Rect& a, const GLUI_Rect& b) {
    return !a.empty() && !b.empty() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  };
  if (*offset == kNoNoteOffset) {
    // Under the row, else over it; where neither is clear, under the pointer's row.
    const float below = row.y1 + gap, above = row.y0 - gap - h;
    float y0 = frame.pointer_band.empty() ? below : std::max(below, frame.pointer_band.y1 + gap);
    for (float y : {below, above}) {
      const GLUI_Rect r{x0, y, x0 + w, y + h};
      if (y >= 0 && r.y1 <= height && !overlap(r, frame.foot_note) && !overlap(r, frame.pointer_band)) {
        y0 = y;
        break;
      }
    }
    *offset = y0 - row.y0;
  }
  const GLUI_Rect r{x0, row.y0 + *offset, x0 + w, row.y0 + *offset + h};
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), ImGui::GetColorU32(colour), st.FrameRounding);
  dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(r.x0 + st.FramePadding.x, r.y0 + st.FramePadding.y),
              IM_COL32_WHITE, text, nullptr, wrap);
  frame.notes_bottom = std::max(frame.notes_bottom, r.y1);
  return r;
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
