// scene_meshes.cpp - tessellating the drawing pieces.
//
// GLUT solids: the index runs glut_solids draws (triangles, triangle strips, line loops and
// strips) become triangle and segment lists over the same vertex arrays, in GL's own order, so
// the faces keep GL's winding.
// GLU cylinders: gluCylinder is GLU's, so its tessellation is repeated here in its arithmetic
// (single precision, x from the sine and y from the cosine of the slice angle, smooth normals
// leaning by the taper); a GL test holds the two together vertex by vertex.
// Bezier patches: each patch is a (grid + 1) x (grid + 1) vertex lattice, split along the
// diagonal glEvalMesh2's strips use, wound so the faces turn to du x dv, the evaluator's
// normal. Where a patch edge collapses to a point that normal is zero; the one just inside the
// patch stands in for it, since a file's normals must have unit length.
#include "export/scene_meshes.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "base/rotation.h"
#include "objects/bezier_patch.h"
#include "objects/glut_solids.h"
#include "objects/teaset.h"

namespace {

bool same_point(const std::vector<float>& p, uint32_t a, uint32_t b) {
  return p[a * 3] == p[b * 3] && p[a * 3 + 1] == p[b * 3 + 1] && p[a * 3 + 2] == p[b * 3 + 2];
}

void add_triangle(ShapeMesh& m, uint32_t a, uint32_t b, uint32_t c) {
  if (a == b || b == c || a == c) return;
  if (same_point(m.positions, a, b) || same_point(m.positions, b, c) || same_point(m.positions, a, c)) return;
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

void add_line(ShapeMesh& m, uint32_t a, uint32_t b) {
  if (a == b || same_point(m.positions, a, b)) return;
  m.lines.insert(m.lines.end(), {a, b});
}

// Takes out the vertices no face (segment) uses: where a patch edge collapses, the faces that
// would have used a corner have no area.
void drop_unused(ShapeMesh& m) {
  std::vector<uint32_t>& used = m.triangles.empty() ? m.lines : m.triangles;
  const size_t n = m.positions.size() / 3;
  std::vector<uint32_t> to(n, UINT32_MAX);
  for (uint32_t i : used) to[i] = 0;
  uint32_t kept = 0;
  for (size_t v = 0; v < n; ++v) {
    if (to[v] == UINT32_MAX) continue;
    to[v] = kept;
    for (int c = 0; c < 3; ++c) {
      m.positions[kept * 3 + c] = m.positions[v * 3 + c];
      m.normals[kept * 3 + c] = m.normals[v * 3 + c];
    }
    ++kept;
  }
  m.positions.resize(kept * 3);
  m.normals.resize(kept * 3);
  for (uint32_t& i : used) i = to[i];
}

ShapeMesh from_glut(const glut_solids::Arrays& arrays) {
  ShapeMesh m;
  m.positions = arrays.vertices;
  m.normals = arrays.normals;
  for (const glut_solids::Arrays::Run& run : arrays.runs)
    for (int part = 0; part < run.parts; ++part) {
      const GLushort* v = run.indices.data() + static_cast<size_t>(part) * run.per_part;
      const int n = run.per_part;
      if (run.mode == GL_TRIANGLES) {
        for (int k = 0; k + 2 < n; k += 3) add_triangle(m, v[k], v[k + 1], v[k + 2]);
      } else if (run.mode == GL_TRIANGLE_STRIP) {
        for (int k = 0; k + 2 < n; ++k) {
          if (k % 2 == 0)
            add_triangle(m, v[k], v[k + 1], v[k + 2]);
          else
            add_triangle(m, v[k + 1], v[k], v[k + 2]);
        }
      } else {
        for (int k = 0; k + 1 < n; ++k) add_line(m, v[k], v[k + 1]);
        if (run.mode == GL_LINE_LOOP && n > 2) add_line(m, v[n - 1], v[0]);
      }
    }
  return m;
}

// gluCylinder with GLU_SMOOTH normals, GLU_OUTSIDE: stacks + 1 rings of slices vertices (GLU
// repeats the first slice at the end of each ring; here it is shared).
ShapeMesh cylinder(double base_radius, double top_radius, double height, int slices, int stacks, bool wire) {
  constexpr int kCacheSize = 240;  // GLU's most slices
  ShapeMesh m;
  m.open = true;
  if (slices >= kCacheSize) slices = kCacheSize - 1;
  if (slices < 2 || stacks < 1 || base_radius < 0.0 || top_radius < 0.0 || height < 0.0) return m;
  const float delta_radius = static_cast<float>(base_radius - top_radius);
  const float length = static_cast<float>(std::sqrt(delta_radius * delta_radius + height * height));
  if (length == 0.0f) return m;
  const float z_normal = delta_radius / length;
  const float xy_normal_ratio = static_cast<float>(height / length);
  std::vector<float> sines(slices), cosines(slices), normal_sines(slices), normal_cosines(slices);
  for (int i = 0; i < slices; ++i) {
    const float angle = static_cast<float>(2 * kPi * i / slices);
    normal_sines[i] = static_cast<float>(xy_normal_ratio * std::sin(angle));
    normal_cosines[i] = static_cast<float>(xy_normal_ratio * std::cos(angle));
    sines[i] = static_cast<float>(std::sin(angle));
    cosines[i] = static_cast<float>(std::cos(angle));
  }
  for (int j = 0; j <= stacks; ++j) {
    const float z = static_cast<float>(j * height / stacks);
    const float radius = static_cast<float>(base_radius - delta_radius * (static_cast<float>(j) / stacks));
    for (int i = 0; i < slices; ++i) {
      m.positions.insert(m.positions.end(), {radius * sines[i], radius * cosines[i], z});
      m.normals.insert(m.normals.end(), {normal_sines[i], normal_cosines[i], z_normal});
    }
  }
  auto at = [slices](int j, int i) { return static_cast<uint32_t>(j * slices + i % slices); };
  if (wire) {
    // GLU_LINE: a loop round each ring, then a line up each slice.
    for (int j = 0; j <= stacks; ++j)
      for (int i = 0; i < slices; ++i) add_line(m, at(j, i), at(j, i + 1));
    for (int i = 0; i < slices; ++i)
      for (int j = 0; j < stacks; ++j) add_line(m, at(j, i), at(j + 1, i));
    return m;
  }
  // GLU_FILL: one quad strip per stack, low and high ring in turn.
  for (int j = 0; j < stacks; ++j)
    for (int i = 0; i < slices; ++i) {
      add_triangle(m, at(j, i), at(j + 1, i), at(j, i + 1));
      add_triangle(m, at(j, i + 1), at(j + 1, i), at(j + 1, i + 1));
    }
  return m;
}

ShapeMesh patches(const float (*data)[4][4][3], int patch_count, bool wire) {
  constexpr int kGrid = TEASET_GRID, kSide = kGrid + 1;
  ShapeMesh m;
  m.open = true;
  for (int p = 0; p < patch_count; ++p) {
    const uint32_t first = static_cast<uint32_t>(m.positions.size() / 3);
    const float* control = &data[p][0][0][0];
    for (int j = 0; j <= kGrid; ++j)
      for (int i = 0; i <= kGrid; ++i) {
        const double u = static_cast<double>(i) / kGrid, v = static_cast<double>(j) / kGrid;
        float point[3], normal[3], unused[3];
        bezier_patch_point(control, 3, 4, 12, 4, u, v, point, normal);
        if (normal[0] == 0 && normal[1] == 0 && normal[2] == 0) {
          constexpr double kInside = 1e-3;  // of the parameter square, towards its centre
          bezier_patch_point(control, 3, 4, 12, 4, u + (0.5 - u) * kInside, v + (0.5 - v) * kInside, unused, normal);
          if (normal[0] == 0 && normal[1] == 0 && normal[2] == 0) normal[1] = 1;  // a patch that is all one point
        }
        m.positions.insert(m.positions.end(), point, point + 3);
        m.normals.insert(m.normals.end(), normal, normal + 3);
      }
    auto at = [first](int i, int j) { return first + static_cast<uint32_t>(j * kSide + i); };
    if (wire) {
      // GL_LINE: a line along u at each v, then one along v at each u.
      for (int j = 0; j <= kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) add_line(m, at(i, j), at(i + 1, j));
      for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) add_line(m, at(i, j), at(i, j + 1));
      continue;
    }
    for (int j = 0; j < kGrid; ++j)
      for (int i = 0; i < kGrid; ++i) {
        add_triangle(m, at(i, j), at(i + 1, j), at(i, j + 1));
        add_triangle(m, at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
      }
  }
  drop_unused(m);
  return m;
}

}  // namespace

ShapeMesh shape_mesh(const shapes::ShapeCall& c, bool wire) {
  switch (c.kind) {
    case shapes::ShapeCall::CUBE:
      return from_glut(glut_solids::cube_arrays(c.size[0], wire));
    case shapes::ShapeCall::SPHERE:
      return from_glut(glut_solids::sphere_arrays(c.size[0], c.slices, c.stacks, wire));
    case shapes::ShapeCall::TORUS:
      return from_glut(glut_solids::torus_arrays(c.size[0], c.size[1], c.slices, c.stacks, wire));
    case shapes::ShapeCall::CYLINDER:
      return cylinder(c.size[0], c.size[1], c.size[2], c.slices, c.stacks, wire);
    case shapes::ShapeCall::PATCHES:
      return patches(c.patches, c.patch_count, wire);
  }
  return {};
}
