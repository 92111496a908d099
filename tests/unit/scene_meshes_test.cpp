// scene_meshes_test.cpp - each drawing piece as the export tessellates it: indexed over vertices
// that are each there once (no two with the same place and normal), every vertex in a face, and
// as many vertices and faces as the views' tessellation makes, filled and in wireframe.
#include "export/scene_meshes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "objects/teaset.h"

namespace {

using Call = shapes::ShapeCall;

struct Counts {
  size_t vertices, triangles, segments;
};

void expect_indexed_once(const ShapeMesh& m, const std::string& what) {
  SCOPED_TRACE(what);
  const size_t n = m.positions.size() / 3;
  ASSERT_EQ(m.normals.size(), m.positions.size());
  std::set<std::tuple<float, float, float, float, float, float>> seen;
  for (size_t v = 0; v < n; ++v) {
    const float* p = &m.positions[v * 3];
    const float* d = &m.normals[v * 3];
    EXPECT_TRUE(seen.insert({p[0], p[1], p[2], d[0], d[1], d[2]}).second) << "vertex " << v << " is there twice";
  }
  for (const std::vector<uint32_t>* list : {&m.triangles, &m.lines}) {
    if (list->empty()) continue;
    std::vector<bool> used(n, false);
    for (uint32_t i : *list) {
      ASSERT_LT(i, n);
      used[i] = true;
    }
    for (size_t v = 0; v < n; ++v) EXPECT_TRUE(used[v]) << "vertex " << v << " is in no face or segment";
  }
}

TEST(SceneMeshes, EachPieceAsTheViewsTessellateIt) {
  const struct {
    const char* name;
    Call call;
    Counts solid, wire;
  } kPieces[] = {
      // GLUT: a cube's 6 faces of 4 corners; a sphere's poles and stacks - 1 rings; a torus' rings x sides.
      {"cube", {Call::CUBE, {1, 0, 0}, 0, 0, nullptr, 0}, {24, 12, 0}, {24, 0, 24}},
      {"sphere", {Call::SPHERE, {0.5, 0, 0}, 20, 20, nullptr, 0}, {382, 760, 0}, {382, 0, 780}},
      {"torus", {Call::TORUS, {0.06, 0.12, 0}, 10, 10, nullptr, 0}, {100, 200, 0}, {100, 0, 200}},
      // GLU: stacks + 1 rings of slices; its quad strips' two triangles, or rings and slices as lines.
      {"cylinder", {Call::CYLINDER, {0.35, 0.23, 3.5}, 20, 20, nullptr, 0}, {420, 800, 0}, {420, 0, 820}},
      {"pole", {Call::CYLINDER, {0.1, 0.08, 4}, 7, 10, nullptr, 0}, {77, 140, 0}, {77, 0, 147}},
      // A cone: the faces at its point have no area and go.
      {"cone", {Call::CYLINDER, {1, 0, 2}, 8, 2, nullptr, 0}, {24, 24, 0}, {24, 0, 32}},
  };
  for (const auto& piece : kPieces) {
    for (bool wire : {false, true}) {
      const std::string what = std::string(piece.name) + (wire ? " wire" : " solid");
      const ShapeMesh m = shape_mesh(piece.call, wire);
      expect_indexed_once(m, what);
      const Counts& want = wire ? piece.wire : piece.solid;
      EXPECT_EQ(m.positions.size() / 3, want.vertices) << what;
      EXPECT_EQ(m.triangles.size() / 3, want.triangles) << what;
      EXPECT_EQ(m.lines.size() / 2, want.segments) << what;
      EXPECT_EQ(m.open, piece.call.kind == Call::CYLINDER) << what;
    }
  }
}

TEST(SceneMeshes, EachPatchIsTheEvaluatorsGrid) {
  loadTeapotData(teapot_data);
  loadTeacupData(teacup_data);
  loadTeaspoonData(teaspoon_data);
  const struct {
    const char* name;
    float (*data)[4][4][3];
    int count;
  } kSets[] = {{"teapot", teapot_data, TEAPOT_PATCHES},
               {"teacup", teacup_data, TEACUP_PATCHES},
               {"teaspoon", teaspoon_data, TEASPOON_PATCHES}};
  constexpr size_t kSide = TEASET_GRID + 1;
  for (const auto& set : kSets)
    for (int p = 0; p < set.count; ++p) {
      const std::string what = std::string(set.name) + " patch " + std::to_string(p + 1);
      for (bool wire : {false, true}) {
        const ShapeMesh m = shape_mesh({Call::PATCHES, {0, 0, 0}, 0, 0, set.data + p, 1}, wire);
        expect_indexed_once(m, what);
        EXPECT_TRUE(m.open);
        // All the grid's vertices and faces (segments), but those a collapsed edge leaves
        // without area, and the corner only those faces would have used.
        EXPECT_LE(m.positions.size() / 3, kSide * kSide) << what;
        EXPECT_GE(m.positions.size() / 3, kSide * kSide - 1) << what;
        const size_t all = wire ? 2 * kSide * TEASET_GRID : 2 * TEASET_GRID * TEASET_GRID;
        const size_t got = wire ? m.lines.size() / 2 : m.triangles.size() / 3;
        EXPECT_LE(got, all) << what;
        EXPECT_GE(got, all - (wire ? 2 : 1) * TEASET_GRID) << what;
        for (size_t v = 0; v < m.normals.size(); v += 3)
          EXPECT_NEAR(m.normals[v] * m.normals[v] + m.normals[v + 1] * m.normals[v + 1] + m.normals[v + 2] * m.normals[v + 2],
                      1.0f, 1e-5f) << what;
      }
    }
}

}  // namespace
