// surfaces.cpp - the evaluator's map and grid, its meshes, and GLU's quadric objects and
// cylinder: each built as a mesh (evaluator.cpp, quadric.cpp) once for its inputs, kept in the
// context's mesh cache (mesh_cache.h) and drawn from there in one go.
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
  const gl11::Map2& m = c.map2;
  const gl11::Grid2& g = c.grid2;
  gl11::MeshKey key('e');
  key.add(m.u1).add(m.u2).add(m.v1).add(m.v2).add(m.u_order).add(m.v_order);
  key.add_bytes(m.points.data(), m.points.size() * sizeof(float));
  key.add(g.un).add(g.u1).add(g.u2).add(g.vn).add(g.v1).add(g.v2);
  key.add(mode).add(i1).add(i2).add(j1).add(j2).add(c.auto_normal);
  gl11::MeshCache& cache = c.objects.meshes;
  const gl11::GpuMesh* mesh = cache.find(key.bytes());
  if (!mesh) {
    const gl11::Mesh made = gl11::eval_mesh2(m, g, mode, i1, i2, j1, j2, c.auto_normal);
    if (made.points.empty()) return;
    mesh = &cache.store_mesh(key.bytes(), made, c.auto_normal);
  }
  gl11::draw_cached(c, *mesh);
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
  Gl11Context& c = gl11::current();
  const gl11::QuadricStyle& style = q->style;
  gl11::MeshKey key('c');
  key.add(style.draw_style).add(style.normals).add(style.orientation);
  key.add(base_radius).add(top_radius).add(height).add(slices).add(stacks);
  gl11::MeshCache& cache = c.objects.meshes;
  const gl11::GpuMesh* mesh = cache.find(key.bytes());
  if (!mesh) {
    const gl11::Mesh made = gl11::cylinder_mesh(style, base_radius, top_radius, height, slices, stacks);
    if (made.points.empty()) return;
    mesh = &cache.store_mesh(key.bytes(), made, style.normals != gl11::kGluNone);
  }
  gl11::draw_cached(c, *mesh);
}
