// rotation.cpp - the arcball: drag on the ball to turn the 16-float rotation matrix; released
// while moving it spins on through the toolkit's idle work; a click without a drag stops it.
// The ball shows the matrix as three axes (x red, y green, z blue) seen from the viewer.
#include "glui/window_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <imgui.h>

#include "glui/arcball.h"
#include "glui/glui.h"
#include "glui/glui_frame.h"
#include "glui/style.h"

namespace {

// The ball's face: a disc with the matrix's three axes drawn from its centre, far ones first.
void draw_ball(ImVec2 c, float r, const float m[16], bool hot, float scale) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddCircleFilled(c, r, ImGui::GetColorU32(hot ? ImGuiCol_FrameBgActive : ImGuiCol_FrameBg),
                     glui_style::kBallSegments);
  dl->AddCircle(c, r, ImGui::GetColorU32(ImGuiCol_Border), glui_style::kBallSegments);
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [m](int a, int b) { return m[a * 4 + 2] < m[b * 4 + 2]; });
  for (int i : order) {
    const float* axis = m + i * 4;
    ImVec2 end(c.x + axis[0] * r * glui_style::kBallAxisLength,
               c.y - axis[1] * r * glui_style::kBallAxisLength);
    ImU32 col = glui_style::kBallAxisColours[i];
    if (axis[2] < 0) col = (col & 0x00FFFFFF) | (glui_style::kBallFadedAlpha << 24);  // behind
    dl->AddLine(c, end, col, glui_style::kBallAxisThickness * scale);
    dl->AddCircleFilled(end, glui_style::kBallAxisDotRadius * scale, col);
  }
}

}  // namespace

void GLUI_Rotation::draw(GLUI_FrameState& frame) {
  ImGui::PushID(this);
  float side = frame.ball_size, r = side * 0.5f;
  set_label_rect(glui_left_label(get_name(), side, frame));
  // The ball stands in the middle of the values column and the arrows' place.
  ImGui::SetCursorPosX(std::floor((frame.value_x + frame.row_right - side) * 0.5f));
  ImVec2 a = ImGui::GetCursorScreenPos();
  ImVec2 c(a.x + r, a.y + r);
  ImGui::InvisibleButton("##ball", ImVec2(side, side));
  set_rect_from_item();
  ImVec2 mouse = ImGui::GetIO().MousePos;
  if (ImGui::IsItemActivated()) {
    spinning_ = false;  // any press stops a spin; only a moving release starts one
    fling_.press(frame.time);
    last_x_ = mouse.x;
    last_y_ = mouse.y;
    arcball_point(mouse.x - c.x, mouse.y - c.y, r, grab_);
  } else if (ImGui::IsItemActive() && (mouse.x != last_x_ || mouse.y != last_y_)) {
    float p[3], axis[3], angle;
    arcball_point(mouse.x - c.x, mouse.y - c.y, r, p);
    if (arcball_rotation(grab_, p, axis, &angle)) {
      rotate_matrix(matrix_, axis, angle);
      write_live();
      changed_by_user(frame);
      std::memcpy(axis_, axis, sizeof axis_);
      fling_.turned(frame.time, angle);
    }
    std::memcpy(grab_, p, sizeof grab_);
    last_x_ = mouse.x;
    last_y_ = mouse.y;
  }
  if (ImGui::IsItemDeactivated() && damping_ > 0 && fling_.moving_at(frame.time)) {
    spinning_ = true;
    spin_rate_ = fling_.rate();
  }
  bool hot = ImGui::IsItemActive() || ImGui::IsItemHovered();
  if (hot) frame.cursor = glui_ws::kCursorCycle;
  draw_ball(c, r, matrix_, hot, frame.scale);
  char shown[128];
  const float* m = matrix_;
  std::snprintf(shown, sizeof shown, "%.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f", m[0], m[1], m[2],
                m[4], m[5], m[6], m[8], m[9], m[10]);
  set_shown(shown);
  ImGui::PopID();
}
