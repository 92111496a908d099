// style.cpp - the Dear ImGui style of every panel.
#include "glui/style.h"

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

}  // namespace glui_style
