// quadric_test.cpp - GLU's cylinder as the layer builds it: where its vertices lie, the slope
// of its normals, the triangles each quad of the fill style is cut into, the line styles'
// strips, the inside orientation, and what GLU refuses to draw.
#include <gtest/gtest.h>

#include <cmath>

#include "gl11/enums.h"
#include "gl11/quadric.h"

namespace {

const gl11::QuadricStyle kFill{gl11::kGluFill, gl11::kGluSmooth, gl11::kGluOutside};

TEST(Gl11Cylinder, FillVerticesLieOnTheConeWithItsSlopedNormals) {
  // A cone from radius 2 to 1 over height 3, 8 slices, 3 stacks.
  const gl11::Mesh m = gl11::cylinder_mesh(kFill, 2, 1, 3, 8, 3);
  ASSERT_EQ(m.runs.size(), 1u);
  EXPECT_EQ(m.runs[0].mode, gl11::kTriangles);
  EXPECT_EQ(m.vertices(), 3 * 8 * 6);  // two triangles a quad
  const double length = std::sqrt(1.0 + 9.0);
  for (int v = 0; v < m.vertices(); ++v) {
    const float* p = &m.points[v * 3];
    const float* n = &m.normals[v * 3];
    const double radius_here = 2 - p[2] / 3.0;  // the radius shrinks linearly with height
    ASSERT_NEAR(std::hypot(p[0], p[1]), radius_here, 1e-5) << "vertex " << v;
    ASSERT_NEAR(n[2], 1 / length, 1e-6) << "vertex " << v;          // (base - top) / length
    ASSERT_NEAR(std::hypot(n[0], n[1]), 3 / length, 1e-6) << "vertex " << v;  // height / length
    // The normal points out, through the vertex's own slice.
    ASSERT_GT(n[0] * p[0] + n[1] * p[1], 0) << "vertex " << v;
  }
  // Slice 0 lies along +y (GLU's sine is x, cosine y): the first vertex is (0, 2, 0).
  EXPECT_NEAR(m.points[0], 0, 1e-6);
  EXPECT_NEAR(m.points[1], 2, 1e-6);
  EXPECT_NEAR(m.points[2], 0, 1e-6);
}

// Each quad (a, b, c, d: low i, high i, low i+1, high i+1 in GLU's strip order) becomes (a, b, d)
// and (c, a, d): cut along a-d, both triangles turning the same way, the second
// ending on the quad's last vertex.
TEST(Gl11Cylinder, QuadsAreCutAlongMesasDiagonal) {
  const gl11::Mesh m = gl11::cylinder_mesh(kFill, 1, 1, 1, 4, 1);
  ASSERT_EQ(m.vertices(), 4 * 6);
  auto at = [&](int v, int k) { return m.points[v * 3 + k]; };
  // Slice 0 at (0, 1), slice 1 at (1, 0): the first quad's corners.
  const float a[3] = {0, 1, 0}, b[3] = {0, 1, 1}, c[3] = {1, 0, 0}, d[3] = {1, 0, 1};
  const float* want[6] = {a, b, d, c, a, d};
  for (int v = 0; v < 6; ++v)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(at(v, k), want[v][k], 1e-6) << "vertex " << v << " coordinate " << k;
  // Seen from outside (+x +y), both triangles wind the same way.
  auto winding = [&](int first) {
    const float e1[3] = {at(first + 1, 0) - at(first, 0), at(first + 1, 1) - at(first, 1), at(first + 1, 2) - at(first, 2)};
    const float e2[3] = {at(first + 2, 0) - at(first, 0), at(first + 2, 1) - at(first, 1), at(first + 2, 2) - at(first, 2)};
    const float nx = e1[1] * e2[2] - e1[2] * e2[1], ny = e1[2] * e2[0] - e1[0] * e2[2];
    return nx + ny;
  };
  EXPECT_GT(winding(0) * winding(3), 0);
}

TEST(Gl11Cylinder, InsideOrientationTurnsNormalsAndWindingInwards) {
  const gl11::QuadricStyle inside{gl11::kGluFill, gl11::kGluSmooth, gl11::kGluInside};
  const gl11::Mesh out = gl11::cylinder_mesh(kFill, 1, 1, 2, 6, 2), in = gl11::cylinder_mesh(inside, 1, 1, 2, 6, 2);
  ASSERT_EQ(out.vertices(), in.vertices());
  for (int v = 0; v < in.vertices(); ++v) {
    const float* p = &in.points[v * 3];
    const float* n = &in.normals[v * 3];
    ASSERT_LT(n[0] * p[0] + n[1] * p[1], 0) << "vertex " << v;
  }
  // The first vertex of a quad is the high one inside, the low one outside.
  EXPECT_NEAR(out.points[2], 0, 1e-6);
  EXPECT_NEAR(in.points[2], 1, 1e-6);
}

TEST(Gl11Cylinder, LineStylesDrawRingsAndSlices) {
  struct Case {
    unsigned style;
    size_t rings;  // line strips of slices + 1 vertices, before the slices' of stacks + 1
  };
  for (const Case& c : {Case{gl11::kGluLine, 4 + 1}, Case{gl11::kGluSilhouette, 2}}) {
    const gl11::Mesh m = gl11::cylinder_mesh({c.style, gl11::kGluSmooth, gl11::kGluOutside}, 1, 0.5, 2, 6, 4);
    ASSERT_EQ(m.runs.size(), c.rings + 6) << "style " << c.style;
    for (size_t r = 0; r < m.runs.size(); ++r) {
      EXPECT_EQ(m.runs[r].mode, gl11::kLineStrip);
      EXPECT_EQ(m.runs[r].count, r < c.rings ? 7 : 5) << "run " << r;
    }
    // The slice lines run from the base to the top through each ring's vertex, their normals
    // flat (no z), as GLU gives them.
    const gl11::Mesh::Run& slice = m.runs[c.rings];
    EXPECT_NEAR(std::hypot(m.points[slice.first * 3], m.points[slice.first * 3 + 1]), 1, 1e-6);
    EXPECT_NEAR(std::hypot(m.points[(slice.first + 2) * 3], m.points[(slice.first + 2) * 3 + 1]), 0.75, 1e-6);
    EXPECT_NEAR(m.points[(slice.first + 4) * 3 + 2], 2, 1e-6);
    EXPECT_EQ(m.normals[slice.first * 3 + 2], 0);
  }
  // GLU_LINE's rings: the inner ones first (z = 0.5, 1, 1.5), then the base and the top.
  const gl11::Mesh m = gl11::cylinder_mesh({gl11::kGluLine, gl11::kGluSmooth, gl11::kGluOutside}, 1, 0.5, 2, 6, 4);
  const float want_z[5] = {0.5f, 1, 1.5f, 0, 2};
  for (int r = 0; r < 5; ++r) EXPECT_NEAR(m.points[m.runs[r].first * 3 + 2], want_z[r], 1e-6) << "ring " << r;
}

TEST(Gl11Cylinder, RefusesWhatGluRefuses) {
  struct Case {
    const char* what;
    double base, top, height;
    int slices, stacks;
  };
  const Case cases[] = {{"one slice", 1, 1, 1, 1, 1},      {"no stack", 1, 1, 1, 8, 0},
                        {"negative base", -1, 1, 1, 8, 1}, {"negative top", 1, -1, 1, 8, 1},
                        {"negative height", 1, 1, -1, 8, 1}, {"no length", 1, 1, 0, 8, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(gl11::cylinder_mesh(kFill, c.base, c.top, c.height, c.slices, c.stacks).vertices(), 0) << c.what;
  // A disc of no height but different radii has a length, and is drawn.
  EXPECT_GT(gl11::cylinder_mesh(kFill, 1, 0.5, 0, 8, 1).vertices(), 0);
  // More slices than GLU's tables hold are drawn as the most they hold.
  EXPECT_EQ(gl11::cylinder_mesh(kFill, 1, 1, 1, 1000, 1).vertices(), 239 * 6);
}

}  // namespace
