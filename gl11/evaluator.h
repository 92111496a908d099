// evaluator.h - the two-dimensional evaluator of OpenGL 1.1 (glMap2f, glMapGrid2f,
// glEvalMesh2 with GL_AUTO_NORMAL) as CPU arithmetic: a patch's points and normals by de
// Casteljau in single precision, and the mesh in the order and with the grid coordinates Mesa
// steps through. Pure: no GL context needed.
#pragma once

#include <vector>

#include "gl11/mesh.h"

namespace gl11 {

// A map as glMap2f keeps it: the domain, and the control points copied out of the caller's
// array (the strides apply only while copying), u order x v order points of 3 floats, u
// fastest.
struct Map2 {
  float u1 = 0, u2 = 1, v1 = 0, v2 = 1;
  int u_order = 0, v_order = 0;
  std::vector<float> points;
};

// The map glMap2f(GL_MAP2_VERTEX_3, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points)
// defines; false for orders outside 1..8 or strides shorter than a point (GL's errors).
bool make_map2(float u1, float u2, int u_stride, int u_order, float v1, float v2, int v_stride, int v_order,
               const float* points, Map2& map);

// The point at domain coordinates (u, v) and, with normal non-null, the normal du x dv scaled
// to unit length (left zero where either derivative vanishes, as at a patch's collapsed corner).
void eval_map2(const Map2& map, float u, float v, float point[3], float normal[3]);

// The grid glMapGrid2f sets.
struct Grid2 {
  int un = 1;
  float u1 = 0, u2 = 1;
  int vn = 1;
  float v1 = 0, v2 = 1;
};

// glEvalMesh2(mode, i1, i2, j1, j2) as primitives: kFill gives one triangle strip per grid row,
// kLine the rows' then the columns' line strips, kPoint the points. Normals are zero without
// auto_normal (the caller then uses its current normal).
Mesh eval_mesh2(const Map2& map, const Grid2& grid, unsigned mode, int i1, int i2, int j1, int j2,
                bool auto_normal);

}  // namespace gl11
