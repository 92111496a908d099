// glui_value_math_test.cpp - the toolkit's spinner and pad arithmetic: typed numbers, limits,
// steps and the translation pads' directions.
#include <gtest/gtest.h>

#include <cmath>

#include "glui/glui.h"
#include "glui/value_math.h"

TEST(GluiValueMath, ParseFiniteFloatAcceptsWholeFiniteNumbersOnly) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  } cases[] = {
      {"3.5", true, 3.5f},      {"  -2 ", true, -2.0f}, {"1e-3", true, 0.001f},
      {"+7", true, 7.0f},       {"", false, 0},         {"   ", false, 0},
      {"abc", false, 0},        {"1.5x", false, 0},     {"1 2", false, 0},
      {"nan", false, 0},        {"NaN", false, 0},      {"inf", false, 0},
      {"-infinity", false, 0},  {"1e39", false, 0},     {"-1e39", false, 0},
  };
  for (const Case& c : cases) {
    float out = 42.0f;
    EXPECT_EQ(parse_finite_float(c.text, &out), c.ok) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(out, c.ok ? c.value : 42.0f) << '"' << c.text << "\" (untouched when rejected)";
  }
  float out = 1;
  EXPECT_FALSE(parse_finite_float(nullptr, &out));
}

TEST(GluiValueMath, LimitsClampOnlyWhenClamping) {
  struct Case {
    float v, low, high;
    int type;
    float expected;
  } cases[] = {
      {30, 0, 24, GLUI_LIMIT_CLAMP, 24},   {-1, 0, 24, GLUI_LIMIT_CLAMP, 0},
      {0, 0.001f, 0.5f, GLUI_LIMIT_CLAMP, 0.001f}, {12, 0, 24, GLUI_LIMIT_CLAMP, 12},
      {24, 0, 24, GLUI_LIMIT_CLAMP, 24},   {30, 0, 24, GLUI_LIMIT_NONE, 30},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(apply_float_limits(c.v, c.low, c.high, c.type), c.expected) << c.v;
}

TEST(GluiValueMath, SpinnerStepIsAPowerOfTenNearAHundredthOfTheRange) {
  struct Case {
    float low, high;
    int type;
    float step;
  } cases[] = {
      {0, 24, GLUI_LIMIT_CLAMP, 0.1f},      {-5, 5, GLUI_LIMIT_CLAMP, 0.1f},
      {0.001f, 0.5f, GLUI_LIMIT_CLAMP, 0.001f}, {1, 5, GLUI_LIMIT_CLAMP, 0.01f},
      {5, 20, GLUI_LIMIT_CLAMP, 0.1f},      {0, 0, GLUI_LIMIT_NONE, 0.1f},
      {3, 3, GLUI_LIMIT_CLAMP, 0.1f},  // an empty range still steps
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(spinner_step(c.low, c.high, c.type), c.step, c.step * 1e-4) << c.low << ".." << c.high;
    EXPECT_GT(spinner_drag_speed(c.low, c.high, c.type), 0.0f);
  }
}

TEST(GluiValueMath, TranslationChangeIsSpeedTimesPixelsRightAndUpPositive) {
  struct Case {
    int type;
    float dx, dy, speed;
    float out0, out1;
  } cases[] = {
      {GLUI_TRANSLATION_XY, 10, -20, 0.01f, 0.1f, 0.2f},  // right and up
      {GLUI_TRANSLATION_XY, -5, 5, 0.01f, -0.05f, -0.05f},
      {GLUI_TRANSLATION_X, 30, 40, 0.1f, 3.0f, 0},        // only the horizontal part
      {GLUI_TRANSLATION_Y, 30, -40, 0.1f, 4.0f, 0},       // only the vertical part
      {GLUI_TRANSLATION_Z, 30, 40, 0.1f, -4.0f, 0},
  };
  for (const Case& c : cases) {
    float out[2] = {99, 99};
    translation_change(c.type, c.dx, c.dy, c.speed, out);
    EXPECT_NEAR(out[0], c.out0, 1e-6) << "type " << c.type;
    EXPECT_NEAR(out[1], c.out1, 1e-6) << "type " << c.type;
  }
}
