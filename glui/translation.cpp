// translation.cpp - the translation pad: a square dragged with the mouse, its floats changing by
// speed x pixels dragged (right and up positive), the values boxed beside it.
#include "glui/window_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <imgui.h>

#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"
#include "glui/value_math.h"

namespace {

// A filled triangle pointing in direction (dx, dy) (screen axes), centred at c.
void draw_arrow(ImDrawList* dl, ImVec2 c, float dx, float dy, float size, ImU32 col) {
  ImVec2 tip(c.x + dx * size, c.y + dy * size);
  const float w = glui_style::kPadArrowHalfWidth;
  ImVec2 left(c.x - dy * size * w, c.y + dx * size * w);
  ImVec2 right(c.x + dy * size * w, c.y - dx * size * w);
  dl->AddTriangleFilled(tip, left, right, col);
}

// The pad's face: a framed square with arrows along the axes it moves on (XY four, X left and
// right, Y and Z up and down) and a dot where they meet.
void draw_pad(ImVec2 a, ImVec2 b, int type, bool hot) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  float rounding = ImGui::GetStyle().FrameRounding;
  dl->AddRectFilled(a, b, ImGui::GetColorU32(hot ? ImGuiCol_FrameBgActive : ImGuiCol_FrameBg), rounding);
  dl->AddRect(a, b, ImGui::GetColorU32(ImGuiCol_Border), rounding);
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

// The row: label, the value boxes (x over y for a two-float pad) in the values column, and the
// pad where a spinner has its arrows.
void GLUI_Translation::draw(GLUI_FrameState& frame) {
  ImGui::PushID(this);
  float side = frame.pad_size;
  set_label_rect(glui_left_label(get_name(), side, frame));
  ImVec2 row = ImGui::GetCursorScreenPos();
  float window_x = ImGui::GetWindowPos().x;

  int n = value_count();
  int decimals = value_decimals(speed_);
  char text[2][32];
  for (int i = 0; i < n; ++i) std::snprintf(text[i], sizeof text[i], "%.*f", decimals, values_[i]);
  float fh = ImGui::GetFrameHeight();
  float boxes_h = n * fh + (n - 1) * frame.gap;
  float y = row.y + std::floor((side - boxes_h) * 0.5f);
  const char* axes[2] = {"x", "y"};
  for (int i = 0; i < n; ++i) {
    ImVec2 a(row.x, y + i * (fh + frame.gap));
    glui_value_text(a, ImVec2(a.x + frame.field_width, a.y + fh), text[i], n == 2 ? axes[i] : nullptr,
                    true);
  }

  ImGui::SetCursorScreenPos(ImVec2(window_x + frame.row_right - side, row.y));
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
    for (int i = 0; i < n; ++i) values_[i] += change[i];
    if (live_) std::memcpy(live_, values_, sizeof(float) * n);
    changed_by_user(frame);
    // The boxes were drawn before the drag moved the values: the second layout of this frame
    // shows the new ones.
  }
  bool hot = ImGui::IsItemActive() || ImGui::IsItemHovered();
  if (hot) frame.cursor = type_ == GLUI_TRANSLATION_XY  ? glui_ws::kCursorCrosshair
                        : type_ == GLUI_TRANSLATION_X ? glui_ws::kCursorLeftRight
                                                      : glui_ws::kCursorUpDown;
  draw_pad(a, ImVec2(a.x + side, a.y + side), type_, hot);

  char shown[64];
  std::snprintf(shown, sizeof shown, "%s%s%s", text[0], n == 2 ? " " : "", n == 2 ? text[1] : "");
  set_shown(shown);
  ImGui::PopID();
}
