// style.cpp - the Dear ImGui style of every panel, the shade of a rollout header by depth, and
// the contrast of text on the colours it is drawn on.
#include "glui/style.h"

#include <algorithm>
#include <cmath>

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
  st.Colors[ImGuiCol_ButtonHovered] = st.Colors[ImGuiCol_HeaderHovered] = kButtonHoveredColour;
  st.Colors[ImGuiCol_ButtonActive] = st.Colors[ImGuiCol_HeaderActive] = kButtonPressedColour;
  st.ScaleAllSizes(scale);
}

ImVec4 blend_over(const ImVec4& top, const ImVec4& below) {
  float a = top.w;
  return ImVec4(top.x * a + below.x * (1 - a), top.y * a + below.y * (1 - a),
                top.z * a + below.z * (1 - a), 1);
}

namespace {

// An sRGB channel (0 to 1) made linear, and a colour's relative luminance.
float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float luminance(const ImVec4& c) {
  return 0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z);
}

}  // namespace

float contrast_ratio(const ImVec4& a, const ImVec4& b) {
  float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

ImVec4 header_colour(const ImVec4& style_header, int depth) {
  const int n = static_cast<int>(sizeof kHeaderShadeByDepth / sizeof kHeaderShadeByDepth[0]);
  float factor = kHeaderShadeByDepth[std::min(std::max(depth, 0), n - 1)];
  return ImVec4(style_header.x, style_header.y, style_header.z,
                std::min(style_header.w * factor, 1.0f));
}

ImVec4 band_colour(int depth) {
  const int n = static_cast<int>(sizeof kBandColourByDepth / sizeof kBandColourByDepth[0]);
  return kBandColourByDepth[std::min(std::max(depth, 0), n - 1)];
}

}  // namespace glui_style
