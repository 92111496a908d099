// lighting_test.cpp - the views' light in glTF terms: the sRGB curve's inverse at its ends and
// its bend, past 1 too; the ambient light of day and night; a light put just outside its sphere
// on the line to the park, or at its centre when the park lies inside; and candela that give a
// facing surface the views' light at any distance.
#include "export/lighting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Lighting, LinearFromSrgb) {
  // sRGB number | linear
  const struct {
    float srgb, linear;
  } cases[] = {{0, 0}, {-0.5f, 0}, {0.04045f, 0.04045f / 12.92f}, {0.5f, 0.21404114f}, {1, 1}, {1.2f, 1.5168376f}};
  for (const auto& c : cases) EXPECT_NEAR(linear_from_srgb(c.srgb), c.linear, 2e-6) << c.srgb;
  // The two pieces of the curve meet: no step at the bend.
  EXPECT_NEAR(linear_from_srgb(0.04046f), linear_from_srgb(0.04045f), 1e-5);
}

TEST(Lighting, AmbientByDayAndByNight) {
  const float noon[3] = {1.2f, 1, 1}, night[3] = {0, 0, 0}, lamp[3] = {0.5f, 0.6f, 0.8f};
  float out[3];
  ambient_light(noon, false, lamp, out);
  EXPECT_FLOAT_EQ(out[0], 1.4f);
  EXPECT_FLOAT_EQ(out[2], 1.2f);
  ambient_light(night, true, lamp, out);
  EXPECT_FLOAT_EQ(out[0], 0.7f);
  EXPECT_FLOAT_EQ(out[2], 1.0f);
  const float below[3] = {-0.3f, -1, -1};  // the sun's intensity is never below 0 in the views
  ambient_light(below, false, lamp, out);
  EXPECT_FLOAT_EQ(out[1], 0.2f);
}

TEST(Lighting, LightsGoJustOutsideTheirSpheresOnTheParksSide) {
  const double park[3] = {0, 0, 0};
  // centre | radius | where the light goes
  const struct {
    double centre[3], radius, place[3];
  } cases[] = {
      {{0, 14, 0}, 1, {0, 14 - 1 - LIGHT_GAP, 0}},         // the sun overhead
      {{3, 0, 4}, 2, {3 * 0.54, 0, 4 * 0.54}},             // 5 away: (2 + 0.3) / 5 of the way in
      {{0, 3, 0}, 7.5, {0, 3, 0}},                         // the park inside the sphere: its centre
  };
  for (const auto& c : cases) {
    double out[3];
    light_outside(c.centre, c.radius, park, out);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.place[k], 1e-12) << c.centre[0] << "," << c.centre[1] << " " << k;
  }
}

TEST(Lighting, CandelaGiveAFacingSurfaceTheViewsLight) {
  for (const double d : {1.0, 5.0, 13.7}) {
    const float strength = 0.75f;
    EXPECT_NEAR(park_candela(d, strength) / (M_PI * d * d), strength, 1e-6) << d;
  }
  EXPECT_EQ(park_candela(10, -1), 0);
}

}  // namespace
