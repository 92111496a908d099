// glut_solids.cpp - GLUT's solids as vertex arrays in single precision, built and drawn in the
// order freeglut builds and draws them, so that every pixel comes out as under GLUT (a gl test
// compares the two through GL's feedback, vertex for vertex and colour for colour).
#include "objects/glut_solids.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/rotation.h"

namespace glut_solids {
namespace {

using Floats = std::vector<GLfloat>;
using Indices = std::vector<GLushort>;

// Sines and cosines of n + 1 points round a circle (half a circle when half), the last
// repeating the first (or landing exactly on pi). A negative n runs the other way round.
// The angle is single precision and the sine double, as GLUT computes them.
void circle_table(int n, bool half, Floats& sines, Floats& cosines) {
  const int size = std::abs(n);
  const GLfloat angle = (half ? 1 : 2) * static_cast<GLfloat>(kPi) / static_cast<GLfloat>(n == 0 ? 1 : n);
  sines.assign(size + 1, 0.0f);
  cosines.assign(size + 1, 0.0f);
  cosines[0] = 1.0f;
  for (int i = 1; i < size; ++i) {
    sines[i] = static_cast<GLfloat>(std::sin(static_cast<double>(angle * static_cast<GLfloat>(i))));
    cosines[i] = static_cast<GLfloat>(std::cos(static_cast<double>(angle * static_cast<GLfloat>(i))));
  }
  if (half) {
    sines[size] = 0.0f;
    cosines[size] = -1.0f;
  } else {
    sines[size] = sines[0];
    cosines[size] = cosines[0];
  }
}

// Points and normals as arrays, for the draws below; leaves the client state as it found it.
class VertexArrays {
 public:
  VertexArrays(const Floats& vertices, const Floats& normals) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
  }
  ~VertexArrays() {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
  }
  VertexArrays(const VertexArrays&) = delete;
  VertexArrays& operator=(const VertexArrays&) = delete;
};

// ---- cube: six faces of four corners each, every face with its own normal.

constexpr int kCubeFaces = 6, kCubeCorners = 4;
constexpr GLfloat kCubeVertices[8][3] = {{.5f, .5f, .5f},   {-.5f, .5f, .5f}, {-.5f, -.5f, .5f},
                                         {.5f, -.5f, .5f},  {.5f, -.5f, -.5f}, {.5f, .5f, -.5f},
                                         {-.5f, .5f, -.5f}, {-.5f, -.5f, -.5f}};
constexpr GLfloat kCubeNormals[kCubeFaces][3] = {{0, 0, 1}, {1, 0, 0},  {0, 1, 0},
                                                 {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
constexpr int kCubeFaceCorners[kCubeFaces][kCubeCorners] = {{0, 1, 2, 3}, {0, 3, 4, 5}, {0, 5, 6, 1},
                                                            {1, 6, 7, 2}, {7, 4, 3, 2}, {4, 7, 6, 5}};

void cube_vertices(double edge, Floats& vertices, Floats& normals) {
  const GLfloat size = static_cast<GLfloat>(edge);
  for (int f = 0; f < kCubeFaces; ++f)
    for (int c = 0; c < kCubeCorners; ++c)
      for (int k = 0; k < 3; ++k) {
        const GLfloat v = kCubeVertices[kCubeFaceCorners[f][c]][k];
        vertices.push_back(size != 1.0f ? size * v : v);
        normals.push_back(kCubeNormals[f][k]);
      }
}

// ---- sphere: a top point, stacks - 1 rings of slices points, a bottom point.

void sphere_vertices(double radius, int slices, int stacks, Floats& vertices, Floats& normals) {
  const GLfloat r = static_cast<GLfloat>(radius);
  Floats sin1, cos1, sin2, cos2;
  circle_table(-slices, false, sin1, cos1);
  circle_table(stacks, true, sin2, cos2);
  auto add = [&](GLfloat x, GLfloat y, GLfloat z) {
    vertices.insert(vertices.end(), {x * r, y * r, z * r});
    normals.insert(normals.end(), {x, y, z});
  };
  vertices.insert(vertices.end(), {0.0f, 0.0f, r});
  normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
  for (int i = 1; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) add(cos1[j] * sin2[i], sin1[j] * sin2[i], cos2[i]);
  vertices.insert(vertices.end(), {0.0f, 0.0f, -r});
  normals.insert(normals.end(), {0.0f, 0.0f, -1.0f});
}

// ---- torus: rings of sides points each.

void torus_vertices(double tube_radius, double ring_radius, int sides, int rings, Floats& vertices,
                    Floats& normals) {
  const GLfloat inner = static_cast<GLfloat>(tube_radius), outer = static_cast<GLfloat>(ring_radius);
  Floats sin_psi, cos_psi, sin_phi, cos_phi;
  circle_table(rings, false, sin_psi, cos_psi);
  circle_table(-sides, false, sin_phi, cos_phi);
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < sides; ++i) {
      vertices.insert(vertices.end(), {cos_psi[j] * (outer + cos_phi[i] * inner),
                                       sin_psi[j] * (outer + cos_phi[i] * inner), sin_phi[i] * inner});
      normals.insert(normals.end(), {cos_psi[j] * cos_phi[i], sin_psi[j] * cos_phi[i], sin_phi[i]});
    }
}

}  // namespace

Arrays cube_arrays(double edge, bool wire) {
  Arrays a;
  cube_vertices(edge, a.vertices, a.normals);
  Indices indices;
  if (wire) {
    for (int i = 0; i < kCubeFaces * kCubeCorners; ++i) indices.push_back(static_cast<GLushort>(i));
    a.runs.push_back({GL_LINE_LOOP, std::move(indices), kCubeFaces, kCubeCorners});
  } else {
    for (int f = 0; f < kCubeFaces; ++f)
      for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(f * kCubeCorners + corner));
    const int count = static_cast<int>(indices.size());
    a.runs.push_back({GL_TRIANGLES, std::move(indices), 1, count});
  }
  return a;
}

Arrays sphere_arrays(double radius, int slices, int stacks, bool wire) {
  Arrays a;
  if (slices == 0 || stacks < 2) return a;
  sphere_vertices(radius, slices, stacks, a.vertices, a.normals);
  const int last = slices * (stacks - 1) + 1;
  if (wire) {
    // Each slice from the top point to the bottom one, then each stack's ring.
    Indices meridians, rings;
    for (int i = 0; i < slices; ++i) {
      meridians.push_back(0);
      for (int j = 0; j < stacks - 1; ++j) meridians.push_back(static_cast<GLushort>(1 + i + j * slices));
      meridians.push_back(static_cast<GLushort>(last));
    }
    for (int i = 0; i < stacks - 1; ++i)
      for (int j = 0; j < slices; ++j) rings.push_back(static_cast<GLushort>(1 + i * slices + j));
    a.runs.push_back({GL_LINE_STRIP, std::move(meridians), slices, stacks + 1});
    a.runs.push_back({GL_LINE_LOOP, std::move(rings), stacks - 1, slices});
    return a;
  }
  // One triangle strip per stack, each closing on its first slice.
  Indices strips;
  auto pair = [&strips](int p, int q) { strips.insert(strips.end(), {GLushort(p), GLushort(q)}); };
  for (int j = 0; j < slices; ++j) pair(j + 1, 0);
  pair(1, 0);
  for (int i = 0; i < stacks - 2; ++i) {
    const int offset = 1 + i * slices;
    for (int j = 0; j < slices; ++j) pair(offset + j + slices, offset + j);
    pair(offset + slices, offset);
  }
  const int offset = 1 + (stacks - 2) * slices;
  for (int j = 0; j < slices; ++j) pair(last, offset + j);
  pair(last, offset);
  a.runs.push_back({GL_TRIANGLE_STRIP, std::move(strips), stacks, (slices + 1) * 2});
  return a;
}

Arrays torus_arrays(double tube_radius, double ring_radius, int sides, int rings, bool wire) {
  Arrays a;
  if (sides < 2 || rings < 2) return a;
  torus_vertices(tube_radius, ring_radius, sides, rings, a.vertices, a.normals);
  if (wire) {
    // Each ring's loop, then each side's loop along the rings.
    Indices ring_loops, side_loops;
    for (int j = 0; j < rings; ++j)
      for (int i = 0; i < sides; ++i) ring_loops.push_back(static_cast<GLushort>(j * sides + i));
    for (int i = 0; i < sides; ++i)
      for (int j = 0; j < rings; ++j) side_loops.push_back(static_cast<GLushort>(j * sides + i));
    a.runs.push_back({GL_LINE_LOOP, std::move(ring_loops), rings, sides});
    a.runs.push_back({GL_LINE_LOOP, std::move(side_loops), sides, rings});
    return a;
  }
  // One triangle strip per side, along all the rings and back to the first.
  Indices strips;
  for (int i = 0; i < sides; ++i) {
    const int next = i == sides - 1 ? -i : 1;
    for (int j = 0; j < rings; ++j) {
      const int offset = j * sides + i;
      strips.insert(strips.end(), {GLushort(offset), GLushort(offset + next)});
    }
    strips.insert(strips.end(), {GLushort(i), GLushort(i + next)});
  }
  a.runs.push_back({GL_TRIANGLE_STRIP, std::move(strips), sides, (rings + 1) * 2});
  return a;
}

void draw(const Arrays& a) {
  if (a.runs.empty()) return;
  VertexArrays arrays(a.vertices, a.normals);
  for (const Arrays::Run& run : a.runs)
    for (int i = 0; i < run.parts; ++i)
      glDrawElements(run.mode, run.per_part, GL_UNSIGNED_SHORT,
                     run.indices.data() + static_cast<size_t>(i) * run.per_part);
}

void (*draw_solid_strips)(const Arrays& arrays) = draw;

void solid_cube(double edge) { draw(cube_arrays(edge, false)); }
void wire_cube(double edge) { draw(cube_arrays(edge, true)); }
void solid_sphere(double radius, int slices, int stacks) {
  draw_solid_strips(sphere_arrays(radius, slices, stacks, false));
}
void wire_sphere(double radius, int slices, int stacks) { draw(sphere_arrays(radius, slices, stacks, true)); }
void solid_torus(double tube_radius, double ring_radius, int sides, int rings) {
  draw_solid_strips(torus_arrays(tube_radius, ring_radius, sides, rings, false));
}
void wire_torus(double tube_radius, double ring_radius, int sides, int rings) {
  draw(torus_arrays(tube_radius, ring_radius, sides, rings, true));
}

}  // namespace glut_solids
