// strips_test.cpp - triangle strips joined into one: where each strip's vertices land, that
// every triangle of every strip comes out with its vertices in its own order (so its winding and
// its flat-shaded colour hold), and that every other triangle of the joined strip has no area.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "gl11/enums.h"
#include "gl11/strips.h"

namespace {

using Triangle = std::array<int, 3>;

// The triangles a strip of these vertices draws, as GL orders them (every second one turned).
std::vector<Triangle> strip_triangles(const std::vector<int>& v) {
  std::vector<Triangle> t;
  for (std::size_t k = 0; k + 2 < v.size(); ++k)
    t.push_back(k % 2 == 0 ? Triangle{v[k], v[k + 1], v[k + 2]} : Triangle{v[k + 1], v[k], v[k + 2]});
  return t;
}

bool degenerate(const Triangle& t) { return t[0] == t[1] || t[1] == t[2] || t[0] == t[2]; }

TEST(Gl11Strips, JoinedStripDrawsEveryStripsTrianglesAndOnlyEmptyOnesBetween) {
  const std::vector<std::vector<int>> cases = {
      {4, 4}, {18, 18, 18}, {3, 3}, {5, 4}, {4, 5}, {5, 5, 5}, {3, 6, 7, 3}, {4, 2, 1, 4}, {0, 4}, {6},
  };
  for (const std::vector<int>& lengths : cases) {
    std::vector<Triangle> wanted;  // every strip on its own, one after the other
    int start = 0;
    for (int length : lengths) {
      std::vector<int> own;
      for (int k = 0; k < length; ++k) own.push_back(start + k);
      for (const Triangle& t : strip_triangles(own)) wanted.push_back(t);
      start += length;
    }
    std::vector<Triangle> drawn;
    for (const Triangle& t : strip_triangles(gl11::joined_strip_order(lengths)))
      if (!degenerate(t)) drawn.push_back(t);
    EXPECT_EQ(drawn, wanted) << "strips of " << testing::PrintToString(lengths);
  }
  EXPECT_EQ(gl11::joined_strip_order({4, 4}), (std::vector<int>{0, 1, 2, 3, 3, 4, 4, 5, 6, 7}));
  EXPECT_EQ(gl11::joined_strip_order({3, 3}), (std::vector<int>{0, 1, 2, 2, 3, 3, 3, 4, 5}));
  EXPECT_TRUE(gl11::joined_strip_order({2, 1}).empty());
}

// A mesh of two strips, a line strip and a third strip: the first two become one run, the
// line strip stays, the third is a run of its own; points and normals go with their vertices.
TEST(Gl11Strips, MeshKeepsOtherRunsAndCarriesNormals) {
  gl11::Mesh mesh;
  auto add = [&](unsigned mode, int count, float base) {
    mesh.begin(mode);
    for (int k = 0; k < count; ++k) {
      const float p[3] = {base + k, 0, 0}, n[3] = {0, base + k, 0};
      mesh.add(p, n);
    }
  };
  add(gl11::kTriangleStrip, 4, 0);
  add(gl11::kTriangleStrip, 4, 10);
  add(gl11::kLineStrip, 3, 20);
  add(gl11::kTriangleStrip, 3, 30);
  const gl11::Mesh joined = gl11::joined_strips(mesh);
  ASSERT_EQ(joined.runs.size(), 3u);
  EXPECT_EQ(joined.runs[0].mode, gl11::kTriangleStrip);
  EXPECT_EQ(joined.runs[0].count, 10);
  EXPECT_EQ(joined.runs[1].mode, gl11::kLineStrip);
  EXPECT_EQ(joined.runs[1].count, 3);
  EXPECT_EQ(joined.runs[2].count, 3);
  const float xs[] = {0, 1, 2, 3, 3, 10, 10, 11, 12, 13, 20, 21, 22, 30, 31, 32};
  ASSERT_EQ(joined.vertices(), 16);
  for (int v = 0; v < 16; ++v) {
    EXPECT_EQ(joined.points[v * 3], xs[v]) << "vertex " << v;
    EXPECT_EQ(joined.normals[v * 3 + 1], xs[v]) << "vertex " << v;
  }
}

}  // namespace
