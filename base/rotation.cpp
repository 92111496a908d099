// rotation.cpp - a rotation matrix's quaternion, from whichever of w, x, y, z is largest.
#include "base/rotation.h"

#include <algorithm>
#include <cmath>

void rotation_quaternion(const double r[9], double q[4]) {
  auto at = [r](int row, int col) { return r[3 * col + row]; };
  const double trace = at(0, 0) + at(1, 1) + at(2, 2);
  // 4 q_i^2 for w, x, y, z: the largest gives the best conditioned square root, the others
  // follow from it by division.
  if (trace >= at(0, 0) && trace >= at(1, 1) && trace >= at(2, 2)) {
    const double s = 2 * std::sqrt(1 + trace);
    q[3] = s / 4;
    q[0] = (at(2, 1) - at(1, 2)) / s;
    q[1] = (at(0, 2) - at(2, 0)) / s;
    q[2] = (at(1, 0) - at(0, 1)) / s;
  } else if (at(0, 0) >= at(1, 1) && at(0, 0) >= at(2, 2)) {
    const double s = 2 * std::sqrt(std::max(0.0, 1 + at(0, 0) - at(1, 1) - at(2, 2)));
    q[3] = (at(2, 1) - at(1, 2)) / s;
    q[0] = s / 4;
    q[1] = (at(0, 1) + at(1, 0)) / s;
    q[2] = (at(0, 2) + at(2, 0)) / s;
  } else if (at(1, 1) >= at(2, 2)) {
    const double s = 2 * std::sqrt(std::max(0.0, 1 + at(1, 1) - at(0, 0) - at(2, 2)));
    q[3] = (at(0, 2) - at(2, 0)) / s;
    q[0] = (at(0, 1) + at(1, 0)) / s;
    q[1] = s / 4;
    q[2] = (at(1, 2) + at(2, 1)) / s;
  } else {
    const double s = 2 * std::sqrt(std::max(0.0, 1 + at(2, 2) - at(0, 0) - at(1, 1)));
    q[3] = (at(1, 0) - at(0, 1)) / s;
    q[0] = (at(0, 2) + at(2, 0)) / s;
    q[1] = (at(1, 2) + at(2, 1)) / s;
    q[2] = s / 4;
  }
  const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (!(n > 0) || !std::isfinite(n)) {
    q[0] = q[1] = q[2] = 0, q[3] = 1;
    return;
  }
  for (int i = 0; i < 4; ++i) q[i] /= n;
  if (q[3] < 0)
    for (int i = 0; i < 4; ++i) q[i] = -q[i];
}
