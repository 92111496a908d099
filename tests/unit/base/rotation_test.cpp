// rotation_test.cpp - a rotation matrix's quaternion from each of its four branches (the trace
// largest, or one of the diagonal terms), its sign, and matrices with no rotation in them.
#include "base/rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// glRotate's 3x3, column-major (r[3 * column + row]), for a unit axis.
void turn(double x, double y, double z, double degrees, double r[9]) {
  const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a), k = 1 - c;
  const double m[9] = {x * x * k + c,     y * x * k + z * s, x * z * k - y * s, x * y * k - z * s, y * y * k + c,
                       y * z * k + x * s, x * z * k + y * s, y * z * k - x * s, z * z * k + c};
  for (int i = 0; i < 9; ++i) r[i] = m[i];
}

TEST(RotationQuaternion, EachBranchGivesTheTurnsHalfAngle) {
  const double h = std::sqrt(0.5);
  const struct {
    const char* what;
    double axis[3], degrees;
    double q[4];
  } cases[] = {
      {"no turn (the trace)", {0, 1, 0}, 0, {0, 0, 0, 1}},
      {"a quarter about z (the trace)", {0, 0, 1}, 90, {0, 0, h, h}},
      {"half about x (x's term)", {1, 0, 0}, 180, {1, 0, 0, 0}},
      {"half about y (y's term)", {0, 1, 0}, 180, {0, 1, 0, 0}},
      {"half about z (z's term)", {0, 0, 1}, 180, {0, 0, 1, 0}},
      {"three quarters about -x: w kept positive", {-1, 0, 0}, 270, {h, 0, 0, h}},
      {"a third about the diagonal", {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}, 120,
       {0.5, 0.5, 0.5, 0.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double r[9], q[4];
    turn(c.axis[0], c.axis[1], c.axis[2], c.degrees, r);
    rotation_quaternion(r, q);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(q[i], c.q[i], 1e-12) << i;
    EXPECT_GE(q[3], 0);
  }
}

TEST(RotationQuaternion, NoRotationInTheMatrixGivesNoTurn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double zeros[9] = {}, nans[9] = {nan, 0, 0, 0, 1, 0, 0, 0, 1};
  for (const double* r : {zeros, nans}) {
    double q[4] = {7, 7, 7, 7};
    rotation_quaternion(r, q);
    EXPECT_EQ(q[0], 0);
    EXPECT_EQ(q[1], 0);
    EXPECT_EQ(q[2], 0);
    EXPECT_EQ(q[3], 1);
  }
}

}  // namespace
