// glui_value_math_test.cpp - the toolkit's spinner and pad arithmetic: typed numbers, limits,
// steps and the translation pads' directions.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "glui/glui.h"
#include "glui/value_math.h"
#include "tests/helpers/decimal_cases.h"

// Typed numbers are decimal only, as the scene options' are (one grammar: parse_decimal), with
// blanks around them allowed; a number beyond the float range is still a number, and becomes
// the largest float of its sign for the spinner's limits to clamp, as 1e38 is clamped.
TEST(GluiValueMath, ParseFiniteFloatAcceptsWholeDecimalNumbersOnly) {
  const DecimalCase typed_only[] = {
      {"  -2 ", true, -2},      {"   ", false, 0},        {" 0X1p4 ", false, 0},     {"1e39", true, FLT_MAX},
      {"-1e39", true, -FLT_MAX}, {"1e400", true, FLT_MAX}, {"1e-400", true, 0},
  };
  auto check = [](const DecimalCase& c) {
    float out = 42.0f;
    EXPECT_EQ(parse_finite_float(c.text, &out), c.ok) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(out, c.ok ? static_cast<float>(c.value) : 42.0f) << '"' << c.text << "\" (untouched when rejected)";
  };
  for (const DecimalCase& c : kDecimalCases) check(c);
  for (const DecimalCase& c : typed_only) check(c);
  float out = 1;
  EXPECT_FALSE(parse_finite_float(nullptr, &out));
  // Rounded once, straight to the float: by way of a double this is the next float up.
  ASSERT_TRUE(parse_finite_float(" 7.038531e-26", &out));
  uint32_t bits;
  std::memcpy(&bits, &out, sizeof bits);
  EXPECT_EQ(bits, 0x15ae43fdu) << out;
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

// The panel's own ranges, and a few beyond them: a step is a unit a person would type.
TEST(GluiValueMath, SpinnerStepIsARoundUnitForTheRange) {
  struct Case {
    const char* what;
    float low, high;
    int type;
    float step;
  } cases[] = {
      {"Time, light times", 0, 24, GLUI_LIMIT_CLAMP, 0.1f},
      {"a zoom", -5, 5, GLUI_LIMIT_CLAMP, 0.1f},
      {"Pole Width", 0.05f, 1, GLUI_LIMIT_CLAMP, 0.01f},
      {"Sun Speed", 0.001f, 0.5f, GLUI_LIMIT_CLAMP, 0.001f},
      {"Light Width", 0.05f, 1.5f, GLUI_LIMIT_CLAMP, 0.01f},
      {"Ground Height", -0.5f, 2.5f, GLUI_LIMIT_CLAMP, 0.01f},
      {"Trunk Width", 0.2f, 3, GLUI_LIMIT_CLAMP, 0.01f},
      {"Trunk Height", 1, 5, GLUI_LIMIT_CLAMP, 0.01f},
      {"sizes", 0.5f, 5, GLUI_LIMIT_CLAMP, 0.01f},
      {"Pole Height", 1, 9, GLUI_LIMIT_CLAMP, 0.1f},
      {"Sun Width", 1, 15, GLUI_LIMIT_CLAMP, 0.1f},
      {"Sun Distance", 5, 20, GLUI_LIMIT_CLAMP, 0.1f},
      {"a wide range", 0, 1000, GLUI_LIMIT_CLAMP, 10},
      {"a limit finer than the range", 0.25f, 100, GLUI_LIMIT_CLAMP, 0.01f},
      {"no limits", 0, 0, GLUI_LIMIT_NONE, 0.1f},
      {"an empty range", 3, 3, GLUI_LIMIT_CLAMP, 0.1f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(spinner_step(c.low, c.high, c.type), c.step, c.step * 1e-4) << c.what;
    EXPECT_GT(spinner_drag_speed(c.low, c.high, c.type), 0.0f) << c.what;
  }
}

TEST(GluiValueMath, AStepGoesToTheNextMultipleOfTheStep) {
  struct Case {
    float v, step;
    int direction;
    float expected;
  } cases[] = {
      {0.004f, 0.001f, +1, 0.005f}, {0.005f, 0.001f, +1, 0.006f},  // on the grid: one step
      {0.2f, 0.01f, -1, 0.19f},     {14.0f, 0.1f, +1, 14.1f},
      {0.2037f, 0.01f, +1, 0.21f},  {0.2037f, 0.01f, -1, 0.2f},   // off it: to the next line
      {-0.05f, 0.1f, +1, 0.0f},     {-0.05f, 0.1f, -1, -0.1f},
      {3.0f, 0, +1, 3.0f},  // no step, no change
  };
  for (const Case& c : cases)
    EXPECT_NEAR(spinner_stepped(c.v, c.step, c.direction), c.expected, 1e-6)
        << c.v << " by " << c.step << " dir " << c.direction;
  float v = 0.2f;  // a hundred steps up and back land where they started
  for (int i = 0; i < 100; ++i) v = spinner_stepped(v, 0.01f, +1);
  EXPECT_NEAR(v, 1.2f, 1e-6);
  for (int i = 0; i < 100; ++i) v = spinner_stepped(v, 0.01f, -1);
  EXPECT_NEAR(v, 0.2f, 1e-6);
}

TEST(GluiValueMath, HoldingAnArrowRepeatsAfterAPauseAndTenfoldAfterASecond) {
  struct Case {
    double held;
    int repeats;
    float factor;
  } cases[] = {
      {0.0, 0, 1}, {0.3, 0, 1}, {0.4, 1, 1}, {0.5, 3, 1}, {0.99, 12, 1}, {1.0, 13, 10},
      {2.0, 33, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spinner_hold_repeats(c.held), c.repeats) << c.held << " s";
    EXPECT_EQ(spinner_hold_factor(c.held), c.factor) << c.held << " s";
  }
}

TEST(GluiValueMath, DecimalsFollowTheUnit) {
  struct Case {
    float unit;
    int decimals;
  } cases[] = {{0.1f, 3}, {0.01f, 3}, {0.001f, 3}, {1, 3}, {10, 3}, {0.0001f, 4}, {1e-9f, 6}, {0, 3}};
  for (const Case& c : cases) EXPECT_EQ(value_decimals(c.unit), c.decimals) << c.unit;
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
