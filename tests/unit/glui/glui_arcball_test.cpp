// glui_arcball_test.cpp - the rotation control's geometry: sphere points, rotations between them,
// and a matrix that stays a proper rotation however long it is turned.
#include <gtest/gtest.h>

#include <cmath>

#include "glui/arcball.h"
#include "tests/helpers/rotation_checks.h"

namespace {

}  // namespace

TEST(GluiArcball, MousePointsLieOnTheUnitSphereWithYUp) {
  struct Case {
    float dx, dy;
    float x, y, z;
  } cases[] = {
      {0, 0, 0, 0, 1},        // centre: towards the viewer
      {50, 0, 1, 0, 0},       // right rim
      {0, -50, 0, 1, 0},      // up on screen is +y
      {200, 0, 1, 0, 0},      // beyond the rim: on the rim
      {0, 150, 0, -1, 0},
  };
  for (const Case& c : cases) {
    float p[3];
    arcball_point(c.dx, c.dy, 50, p);
    EXPECT_NEAR(p[0], c.x, 1e-6);
    EXPECT_NEAR(p[1], c.y, 1e-6);
    EXPECT_NEAR(p[2], c.z, 1e-6);
  }
  float p[3];
  arcball_point(20, 30, 50, p);
  EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1.0f, 1e-6);
}

TEST(GluiArcball, RotationBetweenTwoPointsHasTheRightAxisAndAngle) {
  const float front[3] = {0, 0, 1}, right[3] = {1, 0, 0};
  float axis[3], angle;
  ASSERT_TRUE(arcball_rotation(front, right, axis, &angle));
  EXPECT_NEAR(angle, M_PI / 2, 1e-6);
  EXPECT_NEAR(axis[1], 1.0f, 1e-6);  // dragging right turns about +y
  EXPECT_FALSE(arcball_rotation(front, front, axis, &angle));
  EXPECT_EQ(angle, 0.0f);
}

TEST(GluiArcball, RotateMatrixTurnsTheUpperBlockAndLeavesTheRest) {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float y_axis[3] = {0, 1, 0};
  rotate_matrix(m, y_axis, static_cast<float>(M_PI / 2));
  // The x axis' image turns from +x to -z (right-handed, about +y).
  EXPECT_NEAR(m[0], 0, 1e-6);
  EXPECT_NEAR(m[2], -1, 1e-6);
  EXPECT_NEAR(m[8], 1, 1e-6);
  EXPECT_EQ(m[15], 1.0f);
  EXPECT_EQ(m[12], 0.0f);
}

TEST(GluiArcball, HoursOfSmallTurnsStayAProperRotation) {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float axis[3] = {0.3f, 0.8f, -0.5f};
  for (int i = 0; i < 216000; ++i) rotate_matrix(m, axis, 0.0371f);  // an hour at 60 per second
  EXPECT_LT(orthonormality_error(m), 1e-5f);
  EXPECT_NEAR(determinant3(m), 1.0f, 1e-5);
}

TEST(GluiArcball, OrthonormalizeRepairsSkewAndDegenerateMatrices) {
  float skewed[16] = {2, 0.3f, 0, 0, 0.2f, 0.9f, 0.1f, 0, 0, 0, -5, 0, 0, 0, 0, 1};
  orthonormalize_rotation(skewed);
  EXPECT_LT(orthonormality_error(skewed), 1e-6f);
  EXPECT_NEAR(determinant3(skewed), 1.0f, 1e-6);  // a mirrored third column is made proper

  float zero[16] = {};
  orthonormalize_rotation(zero);
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) EXPECT_EQ(zero[c * 4 + r], identity[c * 3 + r]);
}
