// axis_angle.cpp - conversions between an axis-and-degrees turn and a rotation matrix, in
// double precision, rounded to float once at the end.
#include "options/axis_angle.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

bool axis_angle_matrix(float x, float y, float z, float degrees, float m[16]) {
  double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
  if (!(len > 0) || !std::isfinite(len) || !std::isfinite(degrees)) return false;
  double ux = x / len, uy = y / len, uz = z / len;
  double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a), k = 1 - c;
  const double r[16] = {ux * ux * k + c,      uy * ux * k + uz * s, ux * uz * k - uy * s, 0,
                        ux * uy * k - uz * s, uy * uy * k + c,      uy * uz * k + ux * s, 0,
                        ux * uz * k + uy * s, uy * uz * k - ux * s, uz * uz * k + c,      0,
                        0,                    0,                    0,                    1};
  for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(r[i]);
  return true;
}

void matrix_axis_angle(const float m[16], float axis[3], float& degrees) {
  double trace = double(m[0]) + m[5] + m[10];
  double c = std::fmax(-1.0, std::fmin(1.0, (trace - 1) / 2));
  double a = std::acos(c);
  double v[3] = {double(m[6]) - m[9], double(m[8]) - m[2], double(m[1]) - m[4]};
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (a < 1e-7) {
    axis[0] = 0, axis[1] = 1, axis[2] = 0;
    degrees = 0;
    return;
  }
  if (len < 1e-6) {
    // Half a turn: the antisymmetric part vanishes; the axis is read from the diagonal,
    // where m = 2 u u^T - I, taking the largest component for accuracy.
    double d[3] = {(m[0] + 1) / 2.0, (m[5] + 1) / 2.0, (m[10] + 1) / 2.0};
    int i = d[0] >= d[1] && d[0] >= d[2] ? 0 : (d[1] >= d[2] ? 1 : 2);
    double u[3];
    u[i] = std::sqrt(std::fmax(0.0, d[i]));
    const float* col = m + 4 * i;  // column i holds 2 u u_i - e_i
    for (int j = 0; j < 3; ++j)
      if (j != i) u[j] = col[j] / (2 * u[i]);
    v[0] = u[0], v[1] = u[1], v[2] = u[2];
    len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  }
  for (int j = 0; j < 3; ++j) axis[j] = static_cast<float>(v[j] / len);
  degrees = static_cast<float>(a * 180.0 / kPi);
}
