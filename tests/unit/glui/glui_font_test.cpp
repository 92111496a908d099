// glui_font_test.cpp - the panels' text: the screen's density as a scale, DejaVu Sans loaded
// (or the built-in font with one line on stderr), and a panel's sizes growing with the scale.
#include <gtest/gtest.h>

#include <imgui.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "glui/font.h"
#include "glui/glui.h"
#include "glui/glui_testing.h"
#include "glui/style.h"

TEST(GluiFont, ScreenScaleIsTheDensityOver96DpiInQuarterSteps) {
  struct Case {
    int pixels, millimetres;
    float scale;
  } cases[] = {
      {1400, 370, 1.0f},   // 96 dpi
      {1400, 356, 1.0f},   // Xvfb's default 100 dpi stays 1
      {1400, 185, 2.0f},   // Xvfb -dpi 192
      {2880, 508, 1.5f},   // 144 dpi
      {1920, 406, 1.25f},  // 120 dpi
      {1024, 361, 1.0f},   // 72 dpi: never smaller than on a 96-dpi screen
      {8000, 50, 4.0f},    // absurd densities are capped
      {1400, 0, 1.0f},     // size unknown
      {0, 0, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(glui_screen_scale(c.pixels, c.millimetres), c.scale)
        << c.pixels << " px in " << c.millimetres << " mm";
}

TEST(GluiFont, TheTrueTypeFontLoadsAndAMissingFileFallsBackWithOneLine) {
  ImFontAtlas atlas;
  EXPECT_TRUE(glui_load_font(&atlas, glui_style::kFontFile, 15)) << glui_style::kFontFile << " (fonts-dejavu-core)";
  ASSERT_EQ(atlas.Fonts.Size, 1);
  ASSERT_TRUE(atlas.Build());
  EXPECT_EQ(atlas.Fonts[0]->FontSize, 15.0f);
  EXPECT_NE(std::string(atlas.Fonts[0]->GetDebugName()).rfind("ProggyClean", 0), 0u)
      << "not the built-in font";

  ImFontAtlas fallback;
  const char* missing = "/nonexistent/teaparty-no-font.ttf";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(glui_load_font(&fallback, missing, 30));
  EXPECT_FALSE(glui_load_font(&fallback, missing, 30));
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(fallback.Fonts.Size, 2) << "the built-in font each time";
  ASSERT_TRUE(fallback.Build());
  EXPECT_EQ(fallback.Fonts[0]->FontSize, 26.0f) << "scaled as the TrueType font would be";
  EXPECT_NE(said.find(missing), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line, however often: " << said;
}

// The font is looked for in each distribution's place in turn; where none has it, the first
// place is the one the miss names.
TEST(GluiFont, TheFontFileIsTheFirstThatCanBeRead) {
  const std::string here = ::testing::TempDir() + "glui-font-test.ttf";
  FILE* f = std::fopen(here.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const char* none = "/nonexistent/a.ttf";
  const char* other = "/nonexistent/b.ttf";
  const char* found_second[] = {none, here.c_str(), other};
  EXPECT_STREQ(glui_font_file(found_second, 3), here.c_str());
  const char* found_first[] = {here.c_str(), none};
  EXPECT_STREQ(glui_font_file(found_first, 2), here.c_str());
  const char* missing[] = {none, other};
  EXPECT_STREQ(glui_font_file(missing, 2), none);
  std::remove(here.c_str());
  // On this machine (Debian) the first place holds it.
  EXPECT_STREQ(glui_font_file(glui_style::kFontFiles, std::size(glui_style::kFontFiles)), glui_style::kFontFile);
}

// On a screen twice as dense the same panel is drawn twice as large, text and spacing alike.
TEST(GluiFont, APanelGrowsWithTheScale) {
  int size[2][2];
  float scales[2] = {1, 2};
  for (int i = 0; i < 2; ++i) {
    GLUI* g = GLUI_Master.create_headless_glui("scaled", 300, 200, scales[i]);
    float t = 6, *m = glui_testing::lasting_matrix();
    new GLUI_Spinner(g, "Time", &t);
    new GLUI_Rotation(g, "Rotate", m);
    new GLUI_Button(g, "Quit");
    glui_testing::settle(g);
    size[i][0] = g->content_width();
    size[i][1] = g->content_height();
    EXPECT_EQ(g->scale(), scales[i]);
  }
  EXPECT_NEAR(size[1][0], 2 * size[0][0], 0.1 * size[0][0]);
  EXPECT_NEAR(size[1][1], 2 * size[0][1], 0.1 * size[0][1]);
}
