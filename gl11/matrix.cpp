// matrix.cpp - Mesa's matrix arithmetic (single precision, its special cases for rotations
// about one axis) and GLU's look-at.
#include "gl11/matrix.h"

#include <cmath>

namespace gl11 {

Mat4 identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 p{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      p[c * 4 + r] = a[r] * b[c * 4] + a[4 + r] * b[c * 4 + 1] + a[8 + r] * b[c * 4 + 2] + a[12 + r] * b[c * 4 + 3];
  return p;
}

Mat4 translated(const Mat4& m, float x, float y, float z) {
  Mat4 t = m;
  for (int r = 0; r < 4; ++r) t[12 + r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
  return t;
}

Mat4 scaled(const Mat4& m, float x, float y, float z) {
  Mat4 s = m;
  for (int r = 0; r < 4; ++r) {
    s[r] *= x;
    s[4 + r] *= y;
    s[8 + r] *= z;
  }
  return s;
}

Mat4 rotated(const Mat4& m, float angle, float x, float y, float z) {
  // The angle in radians is rounded to single precision before its sine, as Mesa rounds it.
  const float radians = static_cast<float>(angle * M_PI / 180.0);
  const float s = std::sin(radians), c = std::cos(radians);
  Mat4 r = identity();
  auto at = [&r](int row, int col) -> float& { return r[col * 4 + row]; };
  // About one axis the matrix is built exactly, with no rounding from normalising the axis.
  if (x == 0 && y == 0 && z != 0) {
    at(0, 0) = at(1, 1) = c;
    at(0, 1) = z < 0 ? s : -s;
    at(1, 0) = z < 0 ? -s : s;
  } else if (x == 0 && z == 0 && y != 0) {
    at(0, 0) = at(2, 2) = c;
    at(0, 2) = y < 0 ? -s : s;
    at(2, 0) = y < 0 ? s : -s;
  } else if (y == 0 && z == 0 && x != 0) {
    at(1, 1) = at(2, 2) = c;
    at(1, 2) = x < 0 ? s : -s;
    at(2, 1) = x < 0 ? -s : s;
  } else {
    const float mag = std::sqrt(x * x + y * y + z * z);
    if (mag <= 1.0e-4f) return m;
    x /= mag;
    y /= mag;
    z /= mag;
    const float one_c = 1.0f - c;
    at(0, 0) = one_c * x * x + c;
    at(0, 1) = one_c * x * y - z * s;
    at(0, 2) = one_c * z * x + y * s;
    at(1, 0) = one_c * x * y + z * s;
    at(1, 1) = one_c * y * y + c;
    at(1, 2) = one_c * y * z - x * s;
    at(2, 0) = one_c * z * x - y * s;
    at(2, 1) = one_c * y * z + x * s;
    at(2, 2) = one_c * z * z + c;
  }
  return multiply(m, r);
}

Mat4 ortho(const Mat4& m, double left, double right, double bottom, double top, double near_plane,
           double far_plane) {
  const float l = static_cast<float>(left), r = static_cast<float>(right), b = static_cast<float>(bottom),
              t = static_cast<float>(top), n = static_cast<float>(near_plane), f = static_cast<float>(far_plane);
  Mat4 o = identity();
  o[0] = 2.0f / (r - l);
  o[12] = -(r + l) / (r - l);
  o[5] = 2.0f / (t - b);
  o[13] = -(t + b) / (t - b);
  o[10] = -2.0f / (f - n);
  o[14] = -(f + n) / (f - n);
  return multiply(m, o);
}

namespace {

void normalize(float v[3]) {
  const float r = static_cast<float>(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
  if (r == 0.0f) return;
  for (int k = 0; k < 3; ++k) v[k] /= r;
}

void cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

Mat4 look_at(const Mat4& m, double ex, double ey, double ez, double cx, double cy, double cz, double ux,
             double uy, double uz) {
  float forward[3] = {static_cast<float>(cx - ex), static_cast<float>(cy - ey), static_cast<float>(cz - ez)};
  float up[3] = {static_cast<float>(ux), static_cast<float>(uy), static_cast<float>(uz)};
  float side[3];
  normalize(forward);
  cross(forward, up, side);
  normalize(side);
  cross(side, forward, up);
  Mat4 v = identity();
  for (int k = 0; k < 3; ++k) {
    v[k * 4 + 0] = side[k];
    v[k * 4 + 1] = up[k];
    v[k * 4 + 2] = -forward[k];
  }
  // GLU multiplies the rotation on, then translates in single precision.
  return translated(multiply(m, v), static_cast<float>(-ex), static_cast<float>(-ey), static_cast<float>(-ez));
}

std::array<float, 9> normal_matrix(const Mat4& m) {
  // Cofactors of the upper 3 x 3 over its determinant: the inverse, read transposed.
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  const float co[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g, -(b * i - c * h), a * i - c * g,
                       -(a * h - b * g), b * f - c * e, -(a * f - c * d), a * e - b * d};
  const float det = a * co[0] + b * co[1] + c * co[2];
  std::array<float, 9> n{};
  if (det == 0.0f) return n;
  // co[row * 3 + col] is the cofactor of (row, col); the inverse-transpose's (row, col) is
  // co[row * 3 + col] / det, stored column-major.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) n[col * 3 + row] = co[row * 3 + col] / det;
  return n;
}

std::array<float, 4> transform(const Mat4& m, float x, float y, float z, float w) {
  std::array<float, 4> out{};
  for (int r = 0; r < 4; ++r) out[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r] * w;
  return out;
}

}  // namespace gl11
