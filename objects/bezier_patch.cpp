// bezier_patch.cpp - Bezier patch points and normals in double precision, rounded to float.
#include "objects/bezier_patch.h"

#include <cmath>

namespace {

constexpr int kMaxOrder = BEZIER_MAX_ORDER;

// Bernstein weights of degree n at t: b[i] = C(n, i) t^i (1 - t)^(n - i).
void bernstein(int n, double t, double b[]) {
  b[0] = 1;
  for (int k = 1; k <= n; ++k) {  // de Casteljau's triangle of weights, one degree at a time
    b[k] = t * b[k - 1];
    for (int i = k - 1; i >= 1; --i) b[i] = (1 - t) * b[i] + t * b[i - 1];
    b[0] *= 1 - t;
  }
}

// Value and derivative along one direction of a curve of `order` points of 3 doubles. The
// derivative is taken from differences of neighbouring points, so that coinciding points give
// exactly zero, as they do in the GL's evaluator.
void curve(const double (*p)[3], int order, double t, double value[3], double deriv[3]) {
  double b[kMaxOrder], db[kMaxOrder];
  bernstein(order - 1, t, b);
  if (order > 1) bernstein(order - 2, t, db);
  for (int c = 0; c < 3; ++c) {
    value[c] = 0;
    deriv[c] = 0;
    for (int i = 0; i < order; ++i) value[c] += b[i] * p[i][c];
    for (int i = 0; i + 1 < order; ++i) deriv[c] += (order - 1) * db[i] * (p[i + 1][c] - p[i][c]);
  }
}

}  // namespace

void bezier_patch_point(const float* control, int u_stride, int order_u, int v_stride,
                        int order_v, double u, double v, float point[3], float normal[3]) {
  double along_u[kMaxOrder][3], along_u_du[kMaxOrder][3], row[kMaxOrder][3];
  for (int j = 0; j < order_v; ++j) {  // each row of constant v, evaluated at u
    for (int i = 0; i < order_u; ++i)
      for (int c = 0; c < 3; ++c) row[i][c] = control[j * v_stride + i * u_stride + c];
    curve(row, order_u, u, along_u[j], along_u_du[j]);
  }
  double p[3], dv[3], du[3], unused[3];
  curve(along_u, order_v, v, p, dv);
  curve(along_u_du, order_v, v, du, unused);
  const double n[3] = {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2],
                       du[0] * dv[1] - du[1] * dv[0]};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (int c = 0; c < 3; ++c) {
    point[c] = static_cast<float>(p[c]);
    normal[c] = len > 0 ? static_cast<float>(n[c] / len) : 0.0f;
  }
}
