// arcball.cpp - arcball geometry and rotation-matrix upkeep (see arcball.h).
#include "glui/arcball.h"

#include <cmath>

namespace {

float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void cross3(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// Scales v to unit length; returns false if it is too short to have a direction.
bool normalize3(float v[3]) {
  float len = std::sqrt(dot3(v, v));
  // Written as a negation so that a NaN length is refused too.
  if (!(len > 1e-12f)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= len;
  return true;
}

}  // namespace

void arcball_point(float dx, float dy, float radius, float p[3]) {
  if (!(radius > 0)) radius = 1;
  p[0] = dx / radius;
  p[1] = -dy / radius;
  float d2 = p[0] * p[0] + p[1] * p[1];
  if (d2 <= 1.0f) {
    p[2] = std::sqrt(1.0f - d2);
  } else {
    // Outside the disc the point is pulled straight back to the rim: offset (30, 40) with radius
    // 10 gives (3, -4), d = 5, then (0.6, -0.8, 0).
    float d = std::sqrt(d2);
    p[0] /= d;
    p[1] /= d;
    p[2] = 0;
  }
}

bool arcball_rotation(const float a[3], const float b[3], float axis[3], float* angle) {
  cross3(a, b, axis);
  // For unit vectors the cross product's length is the sine and the dot product the cosine. atan2
  // of both stays accurate at small angles, where acos would lose precision.
  float s = std::sqrt(dot3(axis, axis));
  float c = dot3(a, b);
  *angle = std::atan2(s, c);
  if (!normalize3(axis) || !(*angle > 0)) {
    *angle = 0;
    return false;
  }
  return true;
}

void rotate_matrix(float m[16], const float axis_in[3], float angle) {
  float axis[3] = {axis_in[0], axis_in[1], axis_in[2]};
  if (!normalize3(axis)) return;
  float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  float x = axis[0], y = axis[1], z = axis[2];
  // Row-major 3x3 of the rotation about axis (Rodrigues).
  float r[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                   {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                   {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
  for (int col = 0; col < 3; ++col) {
    // The column is copied first, because each row's result overwrites an input the next rows
    // still need.
    float v[3] = {m[col * 4 + 0], m[col * 4 + 1], m[col * 4 + 2]};
    for (int row = 0; row < 3; ++row)
      m[col * 4 + row] = r[row][0] * v[0] + r[row][1] * v[1] + r[row][2] * v[2];
  }
  // Rounding errors would otherwise build up over repeated turns until the matrix scales or
  // shears.
  orthonormalize_rotation(m);
}

void orthonormalize_rotation(float m[16]) {
  float c0[3] = {m[0], m[1], m[2]};
  float c1[3] = {m[4], m[5], m[6]};
  float c2[3];
  bool ok = normalize3(c0);
  if (ok) {
    float d = dot3(c0, c1);
    // Takes out the part of c1 along c0. Parallel columns leave almost nothing, so normalize3
    // fails and the identity follows.
    for (int i = 0; i < 3; ++i) c1[i] -= d * c0[i];
    ok = normalize3(c1);
  }
  if (!ok) {  // no two independent columns left: start again from the identity
    for (int i = 0; i < 3; ++i) c0[i] = c1[i] = 0;
    c0[0] = 1;
    c1[1] = 1;
  }
  // The old third column is never read, so an error or a reflection in it cannot survive.
  cross3(c0, c1, c2);
  for (int i = 0; i < 3; ++i) {
    m[i] = c0[i];
    m[4 + i] = c1[i];
    m[8 + i] = c2[i];
  }
}
