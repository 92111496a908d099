// matrix_test.cpp - the layer's matrix arithmetic against matrices worked out by hand: GL's
// column-major order, the product's order, the exact matrices of turns about one axis, the
// orthographic volume, the look-at cameras of the three views and the normal matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gl11/matrix.h"

namespace {

using gl11::Mat4;

// Rows as written on paper, stored column-major.
Mat4 rows(std::initializer_list<float> r) {
  Mat4 m{};
  int k = 0;
  for (float v : r) {
    m[(k % 4) * 4 + k / 4] = v;
    ++k;
  }
  return m;
}

void expect_near(const Mat4& got, const Mat4& want, float tolerance, const std::string& what) {
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(got[i], want[i], tolerance) << what << ": element (row " << i % 4 << ", column " << i / 4 << ")";
}

TEST(Gl11Matrix, TranslationIsTheLastColumnAndAppliesAfterWhatFollows) {
  const Mat4 t = gl11::translated(gl11::identity(), 1, 2, 3);
  expect_near(t, rows({1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}), 0, "translate");
  // Translate then scale: a point is scaled first, then moved.
  const Mat4 ts = gl11::scaled(t, 2, 3, 4);
  const auto p = gl11::transform(ts, 1, 1, 1, 1);
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[1], 5);
  EXPECT_EQ(p[2], 7);
  EXPECT_EQ(p[3], 1);
}

// A turn about one axis is exact where the angle's sine or cosine is: no rounding from
// normalising the axis, and a negative axis turns the other way.
TEST(Gl11Matrix, TurnsAboutOneAxisMatchHandMatrices) {
  struct Case {
    float angle, x, y, z;
    Mat4 want;
  };
  const float c = std::cos(static_cast<float>(30 * M_PI / 180)), s = std::sin(static_cast<float>(30 * M_PI / 180));
  const Case cases[] = {
      {30, 0, 0, 1, rows({c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
      {30, 0, 0, -2, rows({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
      {30, 1, 0, 0, rows({1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1})},
      {30, 0, 5, 0, rows({c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1})},
      {30, 0, -1, 0, rows({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1})},
  };
  for (const Case& k : cases)
    expect_near(gl11::rotated(gl11::identity(), k.angle, k.x, k.y, k.z), k.want, 0,
                "axis " + std::to_string(k.x) + "," + std::to_string(k.y) + "," + std::to_string(k.z));
  // -90 about x, as the scene stands GLU's cylinders up: +z goes to +y.
  const auto up = gl11::transform(gl11::rotated(gl11::identity(), -90, 1, 0, 0), 0, 0, 1, 0);
  EXPECT_NEAR(up[0], 0, 1e-7);
  EXPECT_NEAR(up[1], 1, 1e-7);
  EXPECT_NEAR(up[2], 0, 1e-7);
}

TEST(Gl11Matrix, TurnAboutAnAnyAxisIsRodrigues) {
  // 120 degrees about (1, 1, 1) carries x to y, y to z, z to x.
  const Mat4 r = gl11::rotated(gl11::identity(), 120, 3, 3, 3);
  expect_near(r, rows({0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}), 1e-6f, "120 about (1,1,1)");
  // An axis of no length leaves the matrix as it was.
  const Mat4 m = gl11::translated(gl11::identity(), 1, 2, 3);
  expect_near(gl11::rotated(m, 45, 0, 0, 0), m, 0, "no axis");
  expect_near(gl11::rotated(m, 45, 1e-5f, 1e-5f, 0), m, 0, "an axis shorter than 1e-4");
}

TEST(Gl11Matrix, ProductAppliesTheRightFactorFirst) {
  const Mat4 a = gl11::translated(gl11::identity(), 10, 0, 0);
  const Mat4 b = gl11::rotated(gl11::identity(), 90, 0, 0, 1);
  const auto p = gl11::transform(gl11::multiply(a, b), 1, 0, 0, 1);  // turned to (0, 1), then moved
  EXPECT_NEAR(p[0], 10, 1e-6);
  EXPECT_NEAR(p[1], 1, 1e-6);
}

TEST(Gl11Matrix, OrthoMapsTheVolumeOntoTheUnitCube) {
  const Mat4 o = gl11::ortho(gl11::identity(), -5, 5, -2.5, 7.5, -10, 30);
  expect_near(o, rows({0.2f, 0, 0, 0, 0, 0.2f, 0, -0.5f, 0, 0, -0.05f, -0.5f, 0, 0, 0, 1}), 1e-7f, "ortho");
  // The near plane (z = -near in eye space) maps to -1, the far one to +1.
  EXPECT_NEAR(gl11::transform(o, 0, 0, 10, 1)[2], -1, 1e-6);
  EXPECT_NEAR(gl11::transform(o, 0, 0, -30, 1)[2], 1, 1e-6);
}

// The views' cameras (render/frame.cpp): eye, centre and up as the frame gives them.
TEST(Gl11Matrix, LookAtPutsTheEyeAtTheOriginLookingDownMinusZ) {
  struct Case {
    const char* name;
    double eye[3], centre[3], up[3];
  };
  const Case cases[] = {
      {"front", {0, 1, 5}, {0, 1, 0}, {0, 1, 0}},
      {"side", {5, 1, 0}, {0, 1, 0}, {0, 0.1, 0}},
      {"perspective", {2, 5, 2}, {0, 0, 0}, {0, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Mat4 v = gl11::look_at(gl11::identity(), k.eye[0], k.eye[1], k.eye[2], k.centre[0], k.centre[1],
                                 k.centre[2], k.up[0], k.up[1], k.up[2]);
    const auto eye = gl11::transform(v, float(k.eye[0]), float(k.eye[1]), float(k.eye[2]), 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(eye[i], 0, 1e-6);
    const auto centre = gl11::transform(v, float(k.centre[0]), float(k.centre[1]), float(k.centre[2]), 1);
    const double distance = std::sqrt(std::pow(k.eye[0] - k.centre[0], 2) + std::pow(k.eye[1] - k.centre[1], 2) +
                                      std::pow(k.eye[2] - k.centre[2], 2));
    EXPECT_NEAR(centre[0], 0, 1e-5);
    EXPECT_NEAR(centre[1], 0, 1e-5);
    EXPECT_NEAR(centre[2], -distance, 1e-5);
    // Up stays up: the up vector lands in the y-z plane with positive y.
    const auto up = gl11::transform(v, float(k.up[0]), float(k.up[1]), float(k.up[2]), 0);
    EXPECT_NEAR(up[0], 0, 1e-6);
    EXPECT_GT(up[1], 0);
  }
  // Front: a plain translation by the eye.
  expect_near(gl11::look_at(gl11::identity(), 0, 1, 5, 0, 1, 0, 0, 1, 0),
              rows({1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1, -5, 0, 0, 0, 1}), 0, "front camera");
}

TEST(Gl11Matrix, NormalMatrixUndoesScaleAndKeepsTurns) {
  const auto n = gl11::normal_matrix(gl11::scaled(gl11::translated(gl11::identity(), 4, 5, 6), 2, 4, 8));
  const float want[9] = {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(n[i], want[i]) << i;
  // A turn is its own inverse-transpose.
  const Mat4 r = gl11::rotated(gl11::identity(), 37, 1, 2, 3);
  const auto nr = gl11::normal_matrix(r);
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) EXPECT_NEAR(nr[c * 3 + row], r[c * 4 + row], 1e-6);
  // A matrix that flattens space carries no normal.
  for (float v : gl11::normal_matrix(gl11::scaled(gl11::identity(), 1, 0, 1))) EXPECT_EQ(v, 0);
}

}  // namespace
