// style.cpp - the Dear ImGui style of every panel, and the shade of a rollout header by depth.
#include "glui/style.h"

#include <algorithm>

namespace glui_style {

void apply_panel_style(float scale) {
  ImGui::StyleColorsDark();
  ImGuiStyle& st = ImGui::GetStyle();
  st.WindowRounding = 0;
  st.WindowBorderSize = 0;
  st.WindowPadding = ImVec2(8, 8);
  st.FrameRounding = 2;
  st.ItemSpacing = ImVec2(6, 4);
  st.IndentSpacing = 14;
  st.Colors[ImGuiCol_TextSelectedBg] = kTextSelectionColour;
  st.ScaleAllSizes(scale);
}

ImVec4 header_colour(const ImVec4& style_header, int depth) {
  const int n = static_cast<int>(sizeof kHeaderShadeByDepth / sizeof kHeaderShadeByDepth[0]);
  float factor = kHeaderShadeByDepth[std::min(std::max(depth, 0), n - 1)];
  return ImVec4(style_header.x, style_header.y, style_header.z,
                std::min(style_header.w * factor, 1.0f));
}

}  // namespace glui_style
