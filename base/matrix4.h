// matrix4.h - 4 x 4 matrices in GL's column-major order, in double precision: products and the
// inverse of the affine matrices a walk of the scene graph leaves on GL's model-view stack.
// Depends on nothing.
#pragma once

struct Mat {
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double& at(int row, int col) { return m[col * 4 + row]; }
  double at(int row, int col) const { return m[col * 4 + row]; }
};

Mat operator*(const Mat& a, const Mat& b);

// The determinant of the upper 3 x 3.
double det3(const Mat& a);

// The inverse of the upper 3 x 3 (zero where it has none), as the upper 3 x 3 of a matrix.
Mat inverse3(const Mat& a);

// The inverse of an affine matrix (the model-view matrices are all affine).
Mat inverse(const Mat& a);
