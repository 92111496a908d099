// surfaces.cpp - the evaluator's map and grid, its meshes, and GLU's quadric objects and
// cylinder: each built as a mesh (evaluator.cpp, quadric.cpp) and drawn in one go.
#include <utility>

#include "gl11/gl11.h"
#include "gl11/pipeline.h"
#include "gl11/quadric.h"
#include "gl11/state.h"

// A quadric object keeps its style, as GLU's does; it belongs to no context.
struct GLUquadric {
  gl11::QuadricStyle style{gl11::kGluFill, gl11::kGluSmooth, gl11::kGluOutside};
};

void gl11_map2f(unsigned target, float u1, float u2, int ustride, int uorder, float v1, float v2, int vstride,
                int vorder, const float* points) {
  Gl11Context& c = gl11::current();
  if (target != gl11::kMap2Vertex3) return c.fail(gl11::kInvalidEnum);
  gl11::Map2 map;
  if (!gl11::make_map2(u1, u2, ustride, uorder, v1, v2, vstride, vorder, points, map))
    return c.fail(gl11::kInvalidValue);
  c.map2 = std::move(map);
}

void gl11_map_grid2f(int un, float u1, float u2, int vn, float v1, float v2) {
  Gl11Context& c = gl11::current();
  if (un < 1 || vn < 1) return c.fail(gl11::kInvalidValue);
  c.grid2 = {un, u1, u2, vn, v1, v2};
}

void gl11_eval_mesh2(unsigned mode, int i1, int i2, int j1, int j2) {
  Gl11Context& c = gl11::current();
  if (mode != gl11::kFill && mode != gl11::kLine && mode != gl11::kPoint) return c.fail(gl11::kInvalidEnum);
  // GL evaluates nothing while the map is not switched on.
  if (!c.map2_vertex3) return;
  const gl11::Mesh mesh = gl11::eval_mesh2(c.map2, c.grid2, mode, i1, i2, j1, j2, c.auto_normal);
  gl11::draw_mesh(c, mesh, c.auto_normal);
}

GLUquadric* glu11_new_quadric() { return new GLUquadric; }
void glu11_delete_quadric(GLUquadric* q) { delete q; }

void glu11_quadric_draw_style(GLUquadric* q, unsigned style) {
  if (q && (style == gl11::kGluFill || style == gl11::kGluLine || style == gl11::kGluSilhouette ||
            style == gl11::kGluPoint))
    q->style.draw_style = style;
}

void glu11_quadric_normals(GLUquadric* q, unsigned normals) {
  if (q && (normals == gl11::kGluSmooth || normals == gl11::kGluFlat || normals == gl11::kGluNone))
    q->style.normals = normals;
}

void glu11_quadric_orientation(GLUquadric* q, unsigned orientation) {
  if (q && (orientation == gl11::kGluOutside || orientation == gl11::kGluInside)) q->style.orientation = orientation;
}

void glu11_cylinder(GLUquadric* q, double base_radius, double top_radius, double height, int slices, int stacks) {
  if (!q) return;
  const gl11::Mesh mesh = gl11::cylinder_mesh(q->style, base_radius, top_radius, height, slices, stacks);
  gl11::draw_mesh(gl11::current(), mesh, q->style.normals != gl11::kGluNone);
}
