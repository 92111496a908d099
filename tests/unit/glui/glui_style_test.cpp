// glui_style_test.cpp - the panel's text stays readable: every colour the panel draws text on,
// in every state (idle, under the pointer, pressed, typed into, refused), against the text's
// colour, measured as readability guidelines measure contrast.
#include <gtest/gtest.h>

#include <imgui.h>

#include "glui/style.h"

namespace {

ImVec4 grey(float v) { return ImVec4(v, v, v, 1); }

}  // namespace

TEST(GluiStyle, ContrastIsMeasuredAsTheGuidelinesDo) {
  struct Case {
    ImVec4 a, b;
    float ratio;
  } cases[] = {
      {grey(0), grey(1), 21.0f},
      {grey(1), grey(0), 21.0f},                      // either order
      {grey(0.4627f), grey(1), 4.54f},                // #767676 on white, the lightest grey that passes
      {grey(0.3f), grey(0.3f), 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(glui_style::contrast_ratio(c.a, c.b), c.ratio, 0.01f);
  ImVec4 half = glui_style::blend_over(ImVec4(1, 1, 1, 0.5f), grey(0));
  EXPECT_FLOAT_EQ(half.x, 0.5f);
  EXPECT_FLOAT_EQ(half.w, 1.0f);
}

// Each place the panel shows text, with the colours stacked under it from the top down to the
// window's background (the window is cleared to its colour, so that ends opaque): at least
// 4.5:1 everywhere.
TEST(GluiStyle, EveryTextOnThePanelHasAContrastOfAtLeast4p5) {
  ImGuiContext* ctx = ImGui::CreateContext();
  glui_style::apply_panel_style(1.0f);
  const ImVec4* col = ImGui::GetStyle().Colors;
  ImVec4 text = col[ImGuiCol_Text];
  ImVec4 header = col[ImGuiCol_Header];
  struct Case {
    const char* where;
    ImVec4 fg, top, under;  // under: what top lies on (the field, or the window)
  } cases[] = {
      {"a label", text, col[ImGuiCol_WindowBg], col[ImGuiCol_WindowBg]},
      {"a value in its field", text, col[ImGuiCol_FrameBg], col[ImGuiCol_WindowBg]},
      {"a field under the pointer", text, col[ImGuiCol_FrameBgHovered], col[ImGuiCol_WindowBg]},
      {"a field being dragged or typed into", text, col[ImGuiCol_FrameBgActive], col[ImGuiCol_WindowBg]},
      {"selected text being typed", text, col[ImGuiCol_TextSelectedBg], col[ImGuiCol_FrameBgActive]},
      {"refused text", text, glui_style::kRefusedFieldColour, col[ImGuiCol_WindowBg]},
      {"the refusal's note", grey(1), glui_style::kRefusedNoteColour, col[ImGuiCol_WindowBg]},
      {"the panel's note, a clamped number's note", grey(1), glui_style::kNoteColour, col[ImGuiCol_WindowBg]},
      {"a pad's x and y", glui_style::kPadAxisColour, col[ImGuiCol_FrameBg], col[ImGuiCol_WindowBg]},
      {"a top-level header", text, glui_style::header_colour(header, 0), col[ImGuiCol_WindowBg]},
      {"a nested header", text, glui_style::header_colour(header, 1), col[ImGuiCol_WindowBg]},
      {"a header two deep", text, glui_style::header_colour(header, 2), col[ImGuiCol_WindowBg]},
      {"a header under the pointer", text, col[ImGuiCol_HeaderHovered], col[ImGuiCol_WindowBg]},
      {"a header pressed", text, col[ImGuiCol_HeaderActive], col[ImGuiCol_WindowBg]},
      {"a button or an arrow", text, col[ImGuiCol_Button], col[ImGuiCol_WindowBg]},
      {"a button under the pointer", text, col[ImGuiCol_ButtonHovered], col[ImGuiCol_WindowBg]},
      {"a button pressed", text, col[ImGuiCol_ButtonActive], col[ImGuiCol_WindowBg]},
      {"a tooltip", text, col[ImGuiCol_PopupBg], col[ImGuiCol_WindowBg]},
      {"a label in a group", text, glui_style::band_colour(0), col[ImGuiCol_WindowBg]},
      {"a label three deep", text, glui_style::band_colour(2), col[ImGuiCol_WindowBg]},
      {"a value in a group", text, col[ImGuiCol_FrameBg], glui_style::band_colour(2)},
      {"a pad's x in a group", glui_style::kPadAxisColour, col[ImGuiCol_FrameBg], glui_style::band_colour(2)},
      {"a nested header on its group", text, glui_style::header_colour(header, 1), glui_style::band_colour(0)},
      {"a header three deep on its group", text, glui_style::header_colour(header, 2), glui_style::band_colour(1)},
  };
  ImVec4 window = col[ImGuiCol_WindowBg];
  window.w = 1;
  for (const Case& c : cases) {
    ImVec4 bg = glui_style::blend_over(c.top, glui_style::blend_over(c.under, window));
    EXPECT_GE(glui_style::contrast_ratio(c.fg, bg), 4.5f)
        << c.where << ": (" << c.fg.x << ", " << c.fg.y << ", " << c.fg.z << ") on (" << bg.x << ", "
        << bg.y << ", " << bg.z << ")";
  }
  ImGui::DestroyContext(ctx);
}
