// rotation_checks.h - how far a 16-float column-major matrix's upper 3x3 is from a rotation,
// for the tests of the arcball, the toolkit's rotation control and the panel fuzz.
#pragma once

#include <cmath>

// Largest deviation of the upper 3x3 of m from orthonormal columns.
inline float orthonormality_error(const float m[16]) {
  float worst = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const float d = m[i * 4] * m[j * 4] + m[i * 4 + 1] * m[j * 4 + 1] + m[i * 4 + 2] * m[j * 4 + 2];
      worst = std::fmax(worst, std::fabs(d - (i == j ? 1.0f : 0.0f)));
    }
  return worst;
}

// Determinant of the upper 3x3 of m: 1 for a proper rotation, -1 for a reflection.
inline float determinant3(const float m[16]) {
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
         m[8] * (m[1] * m[6] - m[5] * m[2]);
}
