// translation.cpp - the translation pad: a square dragged with the mouse, its floats changing by
// speed x pixels dragged (right and up positive), the values shown beside it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <imgui.h>

#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"
#include "glui/value_math.h"

GLUI_Translation::GLUI_Translation(GLUI_Node* parent, const char* name, int trans_type,
                                   float* live_var, int id, GLUI_CB cb)
    : GLUI_Control(parent, GLUI_KIND_TRANSLATION, name, id, cb), type_(trans_type), live_(live_var) {
  pull_live();
}

bool GLUI_Translation::differs_from_live() const {
  return live_ && std::memcmp(live_, values_, sizeof(float) * value_count()) != 0;
}

void GLUI_Translation::pull_live() {
  if (live_) std::memcpy(values_, live_, sizeof(float) * value_count());
}

namespace {

// A filled triangle pointing in direction (dx, dy) (screen axes), centred at c.
void draw_arrow(ImDrawList* dl, ImVec2 c, float dx, float dy, float size, ImU32 col) {
  ImVec2 tip(c.x + dx * size, c.y + dy * size);
  const float w = glui_style::kPadArrowHalfWidth;
  ImVec2 left(c.x - dy * size * w, c.y + dx * size * w);
  ImVec2 right(c.x + dy * size * w, c.y - dx * size * w);
  dl->AddTriangleFilled(tip, left, right, col);
}

// The pad's face: a frame with arrows along the axes it moves on.
void draw_pad(ImVec2 a, ImVec2 b, int type, bool hot) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(a, b, ImGui::GetColorU32(hot ? ImGuiCol_FrameBgActive : ImGuiCol_FrameBg),
                    ImGui::GetStyle().FrameRounding);
  ImU32 col = ImGui::GetColorU32(ImGuiCol_Text);
  float side = b.x - a.x, arrow = side * glui_style::kPadArrowLength,
        reach = side * glui_style::kPadArrowReach;
  ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
  bool horizontal = type == GLUI_TRANSLATION_XY || type == GLUI_TRANSLATION_X;
  bool vertical = type != GLUI_TRANSLATION_X;
  if (horizontal) {
    draw_arrow(dl, ImVec2(c.x + reach, c.y), 1, 0, arrow, col);
    draw_arrow(dl, ImVec2(c.x - reach, c.y), -1, 0, arrow, col);
  }
  if (vertical) {
    draw_arrow(dl, ImVec2(c.x, c.y - reach), 0, -1, arrow, col);
    draw_arrow(dl, ImVec2(c.x, c.y + reach), 0, 1, arrow, col);
  }
  dl->AddCircleFilled(c, arrow * 0.5f, col);
}

}  // namespace

void GLUI_Translation::draw(GLUI_FrameState& frame) {
  ImGui::PushID(this);
  float side = frame.pad_size;
  glui_left_label(get_name(), side, frame);
  ImVec2 a = ImGui::GetCursorScreenPos();
  ImGui::InvisibleButton("##pad", ImVec2(side, side));
  set_rect_from_item();
  ImVec2 mouse = ImGui::GetIO().MousePos;
  if (ImGui::IsItemActivated()) {
    last_x_ = mouse.x;
    last_y_ = mouse.y;
  } else if (ImGui::IsItemActive() && (mouse.x != last_x_ || mouse.y != last_y_)) {
    float change[2];
    translation_change(type_, mouse.x - last_x_, mouse.y - last_y_, speed_, change);
    last_x_ = mouse.x;
    last_y_ = mouse.y;
    for (int i = 0; i < value_count(); ++i) values_[i] += change[i];
    if (live_) std::memcpy(live_, values_, sizeof(float) * value_count());
    changed_by_user(frame);
  }
  draw_pad(a, ImVec2(a.x + side, a.y + side), type_,
           ImGui::IsItemActive() || ImGui::IsItemHovered());

  // The values beside the pad: x over y for a two-float pad, so the row stays narrow.
  char lines[2][32];
  int n = value_count();
  int decimals = value_decimals(speed_);
  if (n == 2) {
    std::snprintf(lines[0], sizeof lines[0], "x %.*f", decimals, values_[0]);
    std::snprintf(lines[1], sizeof lines[1], "y %.*f", decimals, values_[1]);
  } else {
    std::snprintf(lines[0], sizeof lines[0], "%.*f", decimals, values_[0]);
  }
  char shown[64];
  std::snprintf(shown, sizeof shown, n == 2 ? "%.*f %.*f" : "%.*f", decimals, values_[0], decimals,
                values_[1]);
  set_shown(shown);
  ImGui::SameLine();
  ImVec2 p = ImGui::GetCursorScreenPos();
  float line_h = ImGui::GetTextLineHeight();
  float y = p.y + (side - line_h * n) * 0.5f;
  float width = 0;
  for (int i = 0; i < n; ++i) {
    ImGui::GetWindowDrawList()->AddText(ImVec2(p.x, y + line_h * i),
                                        ImGui::GetColorU32(ImGuiCol_Text), lines[i]);
    width = std::max(width, ImGui::CalcTextSize(lines[i]).x);
  }
  ImGui::Dummy(ImVec2(width, side));
  ImGui::PopID();
}
