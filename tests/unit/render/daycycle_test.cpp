// daycycle_test.cpp - the day cycle, lamp switching and the idle step, checked against worked
// values and their edges without a GL context.
#include "render/daycycle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/helpers/day_cycle_table.h"

namespace {

TEST(DayCycle, WorkedValuesOfPositionIntensityAndSky) {
  for (const DayCase& c : kDay) {
    SCOPED_TRACE(testing::Message() << "sun_time " << c.time);
    float position[3], intensity[3], sky[3];
    sun_position_at(c.time, kWorkedSunDistance, position);
    sun_intensity_at(c.time, intensity);
    sky_color_from(intensity, sky);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(position[i], c.position[i], 1e-3) << "position " << i;
      EXPECT_NEAR(intensity[i], c.intensity[i], 1e-3) << "intensity " << i;
      EXPECT_NEAR(sky[i], c.sky[i], 1e-3) << "sky " << i;
    }
  }
}

TEST(DayCycle, NightIsBlackNotNegative) {
  // Below the horizon sin a is negative; every channel must clamp at 0, none go below.
  for (float time : {0.0f, 2.0f, 5.0f, 7.2f, 20.8f, 23.0f, 24.0f}) {
    float intensity[3], sky[3];
    sun_intensity_at(time, intensity);
    sky_color_from(intensity, sky);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(intensity[i], 0.0f) << "time " << time << " channel " << i;
      EXPECT_EQ(sky[i], 0.0f) << "time " << time << " channel " << i;
    }
  }
}

TEST(DayCycle, RedLingersWhileTheSunIsJustBelowTheHorizon) {
  // sin a > -0.2 from about 7.23 to 20.77 h: a red glow with green and blue still 0.
  for (float time : {7.3f, 20.7f}) {
    float intensity[3];
    sun_intensity_at(time, intensity);
    EXPECT_GT(intensity[0], 0.0f) << time;
    EXPECT_EQ(intensity[1], 0.0f) << time;
    EXPECT_EQ(intensity[2], 0.0f) << time;
  }
}

TEST(DayCycle, SunPathScalesWithDistanceButTiltDoesNot) {
  float position[3];
  sun_position_at(8, 5, position);
  EXPECT_NEAR(position[0], 5, 1e-5);
  EXPECT_NEAR(position[2], 2, 1e-5);
  sun_position_at(14, 20, position);
  EXPECT_NEAR(position[1], 20, 1e-5);
}

struct LampCase {
  float time, on_time, off_time;
  bool lit;
};

TEST(LampSwitching, StrictComparisonsWithoutWrapAround) {
  const LampCase cases[] = {
      {9, 18.5f, 9, false},     // exactly the off time: off
      {8.99f, 18.5f, 9, true},  // just before it: on
      {18.5f, 18.5f, 9, false}, // exactly the on time: off
      {18.51f, 18.5f, 9, true}, // just after it: on
      {6, 18.5f, 9, true},      // the start-up time
      {12, 18.5f, 9, false},    // midday
      {0, 18.5f, 9, true},
      {24, 18.5f, 9, true},
      // Crossed times (off 20, on 5): every time passes one test, the lamp never goes off.
      {0, 5, 20, true},
      {5, 5, 20, true},
      {12, 5, 20, true},
      {20, 5, 20, true},
      {24, 5, 20, true},
      // Both times equal: lit everywhere except exactly there.
      {11.99f, 12, 12, true},
      {12, 12, 12, false},
      {12.01f, 12, 12, true},
  };
  for (const LampCase& c : cases) {
    EXPECT_EQ(lamp_lit(c.time, c.on_time, c.off_time), c.lit)
        << "time " << c.time << " on " << c.on_time << " off " << c.off_time;
  }
}

TEST(LampSwitching, LightSitsAtTheGlobeBelowTheSceneShift) {
  EXPECT_FLOAT_EQ(lamp_light_height(0.5f, 4), 1.5f);
  EXPECT_FLOAT_EQ(lamp_light_height(2.5f, 9), 8.5f);
  EXPECT_FLOAT_EQ(lamp_light_height(-0.5f, 1), -2.5f);
}

TEST(IdleStep, WrapsPastMidnightKeepingTheRemainder) {
  const float after = advance_sun_time(23.998f, 0.004f, 1);
  EXPECT_NEAR(after, 0.002f, 1e-5);
  EXPECT_GT(after, 0.0f);  // not reset to 0
}

TEST(IdleStep, ExactlyTwentyFourWaitsForTheNextStep) {
  const float at24 = advance_sun_time(23.5f, 0.5f, 1);
  EXPECT_EQ(at24, 24.0f);
  EXPECT_EQ(advance_sun_time(at24, 0.5f, 1), 0.5f);
  // 24 h and 0 h draw the same sky.
  float sky24[3], sky0[3], intensity[3];
  sun_intensity_at(24, intensity);
  sky_color_from(intensity, sky24);
  sun_intensity_at(0, intensity);
  sky_color_from(intensity, sky0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sky24[i], sky0[i], 1e-6);
}

TEST(IdleStep, AdvancesInSinglePrecisionOnlyWhileMoving) {
  EXPECT_EQ(advance_sun_time(6, 0.004f, 1), 6.0f + 0.004f);
  EXPECT_EQ(advance_sun_time(23.998f, 0.004f, 0), 23.998f);
  EXPECT_EQ(advance_sun_time(6, 0.5f, 0), 6.0f);
  EXPECT_EQ(advance_sun_time(6, 0.5f, 7), 6.5f);  // any non-zero flag moves the sun
}

}  // namespace
