// evaluator.cpp - Bezier patches by de Casteljau in single precision, derivatives from the
// last step's differences, so that coinciding control points give an exactly zero derivative
// as Mesa's evaluator does; the mesh stepped with accumulated grid coordinates, as Mesa steps.
#include "gl11/evaluator.h"

#include <cmath>

#include "gl11/enums.h"

namespace gl11 {

namespace {

constexpr int kMaxOrder = 8;

// A curve of `order` points of 3 floats, `stride` floats apart, at t: its point and (when deriv
// is non-null) its derivative along t.
void de_casteljau(const float* p, int stride, int order, float t, float out[3], float deriv[3]) {
  float w[kMaxOrder][3];
  for (int i = 0; i < order; ++i)
    for (int c = 0; c < 3; ++c) w[i][c] = p[i * stride + c];
  const float s = 1.0f - t;
  for (int level = order - 1; level > 0; --level) {
    if (level == 1 && deriv)
      for (int c = 0; c < 3; ++c) deriv[c] = static_cast<float>(order - 1) * (w[1][c] - w[0][c]);
    for (int i = 0; i < level; ++i)
      for (int c = 0; c < 3; ++c) w[i][c] = s * w[i][c] + t * w[i + 1][c];
  }
  if (order == 1 && deriv)
    for (int c = 0; c < 3; ++c) deriv[c] = 0;
  for (int c = 0; c < 3; ++c) out[c] = w[0][c];
}

}  // namespace

bool make_map2(float u1, float u2, int u_stride, int u_order, float v1, float v2, int v_stride, int v_order,
               const float* points, Map2& map) {
  if (u_order < 1 || u_order > kMaxOrder || v_order < 1 || v_order > kMaxOrder) return false;
  if (u_stride < 3 || v_stride < 3 || u1 == u2 || v1 == v2 || !points) return false;
  map.u1 = u1;
  map.u2 = u2;
  map.v1 = v1;
  map.v2 = v2;
  map.u_order = u_order;
  map.v_order = v_order;
  map.points.clear();
  for (int j = 0; j < v_order; ++j)
    for (int i = 0; i < u_order; ++i)
      for (int c = 0; c < 3; ++c) map.points.push_back(points[i * u_stride + j * v_stride + c]);
  return true;
}

void eval_map2(const Map2& map, float u, float v, float point[3], float normal[3]) {
  // Mesa maps grid coordinates onto 0..1 with the reciprocal of the domain's width.
  const float uu = (u - map.u1) * (1.0f / (map.u2 - map.u1));
  const float vv = (v - map.v1) * (1.0f / (map.v2 - map.v1));
  float row_points[kMaxOrder * 3], row_du[kMaxOrder * 3];
  for (int j = 0; j < map.v_order; ++j)
    de_casteljau(&map.points[static_cast<size_t>(j) * map.u_order * 3], 3, map.u_order, uu, &row_points[j * 3],
                 normal ? &row_du[j * 3] : nullptr);
  float dv[3], du[3];
  de_casteljau(row_points, 3, map.v_order, vv, point, normal ? dv : nullptr);
  if (!normal) return;
  float unused[3];
  de_casteljau(row_du, 3, map.v_order, vv, du, unused);
  normal[0] = du[1] * dv[2] - du[2] * dv[1];
  normal[1] = du[2] * dv[0] - du[0] * dv[2];
  normal[2] = du[0] * dv[1] - du[1] * dv[0];
  const float len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  if (len != 0.0f)
    for (int c = 0; c < 3; ++c) normal[c] *= 1.0f / len;
}

Mesh eval_mesh2(const Map2& map, const Grid2& grid, unsigned mode, int i1, int i2, int j1, int j2,
                bool auto_normal) {
  Mesh mesh;
  if (map.points.empty() || grid.un < 1 || grid.vn < 1) return mesh;
  const float du = (grid.u2 - grid.u1) / static_cast<float>(grid.un);
  const float dv = (grid.v2 - grid.v1) / static_cast<float>(grid.vn);
  const float u_start = grid.u1 + static_cast<float>(i1) * du;
  const float v_start = grid.v1 + static_cast<float>(j1) * dv;
  auto emit = [&](float u, float v) {
    float p[3], n[3] = {0, 0, 0};
    eval_map2(map, u, v, p, auto_normal ? n : nullptr);
    mesh.add(p, n);
  };
  // The coordinates accumulate step by step (u += du), not i * du: the grid's last column
  // lands where Mesa's lands, rounding included.
  if (mode == kFill) {
    float v = v_start;
    for (int j = j1; j < j2; ++j, v += dv) {
      mesh.begin(kTriangleStrip);
      float u = u_start;
      for (int i = i1; i <= i2; ++i, u += du) {
        emit(u, v);
        emit(u, v + dv);
      }
    }
  } else if (mode == kLine) {
    float v = v_start;
    for (int j = j1; j <= j2; ++j, v += dv) {
      mesh.begin(kLineStrip);
      float u = u_start;
      for (int i = i1; i <= i2; ++i, u += du) emit(u, v);
    }
    float u = u_start;
    for (int i = i1; i <= i2; ++i, u += du) {
      mesh.begin(kLineStrip);
      float vv = v_start;
      for (int j = j1; j <= j2; ++j, vv += dv) emit(u, vv);
    }
  } else if (mode == kPoint) {
    mesh.begin(kPoints);
    float v = v_start;
    for (int j = j1; j <= j2; ++j, v += dv) {
      float u = u_start;
      for (int i = i1; i <= i2; ++i, u += du) emit(u, v);
    }
  }
  return mesh;
}

}  // namespace gl11
