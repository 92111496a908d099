// matrix4.cpp - the products and inverses of matrix4.h.
#include "base/matrix4.h"

Mat operator*(const Mat& a, const Mat& b) {
  Mat r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(i, k) * b.at(k, j);
      r.at(i, j) = s;
    }
  return r;
}

double det3(const Mat& a) {
  return a.at(0, 0) * (a.at(1, 1) * a.at(2, 2) - a.at(1, 2) * a.at(2, 1)) -
         a.at(0, 1) * (a.at(1, 0) * a.at(2, 2) - a.at(1, 2) * a.at(2, 0)) +
         a.at(0, 2) * (a.at(1, 0) * a.at(2, 1) - a.at(1, 1) * a.at(2, 0));
}

Mat inverse3(const Mat& a) {
  Mat r;
  const double d = det3(a);
  const double s = d != 0 ? 1 / d : 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
      r.at(i, j) = (a.at(i1, j1) * a.at(i2, j2) - a.at(i1, j2) * a.at(i2, j1)) * s;
    }
  return r;
}

Mat inverse(const Mat& a) {
  Mat r = inverse3(a);
  for (int i = 0; i < 3; ++i) {
    double t = 0;
    for (int k = 0; k < 3; ++k) t -= r.at(i, k) * a.at(k, 3);
    r.at(i, 3) = t;
  }
  return r;
}
