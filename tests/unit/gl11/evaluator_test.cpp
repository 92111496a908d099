// evaluator_test.cpp - the layer's 2-D evaluator: every point and normal of the tea set's
// patches on the views' grid against objects/bezier_patch (double precision, the export's and
// the benchmark's stand-in for glEvalMesh2), the mesh's shape in each mode, and GL's refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "gl11/enums.h"
#include "gl11/evaluator.h"
#include "objects/bezier_patch.h"
#include "objects/teaset.h"

namespace {

// One 4 x 4 patch as glMap2f takes it from the tables (u along a row, 3 floats on; v down the
// rows, 12 on), as objects/shapes.cpp hands it over.
gl11::Map2 map_of(const float (&patch)[4][4][3]) {
  gl11::Map2 map;
  EXPECT_TRUE(gl11::make_map2(0, 1, 3, 4, 0, 1, 12, 4, &patch[0][0][0], map));
  return map;
}

TEST(Gl11Evaluator, TeaSetPointsAndNormalsMatchTheDoublePrecisionPatch) {
  float teapot[TEAPOT_PATCHES][4][4][3], teacup[TEACUP_PATCHES][4][4][3], teaspoon[TEASPOON_PATCHES][4][4][3];
  loadTeapotData(teapot);
  loadTeacupData(teacup);
  loadTeaspoonData(teaspoon);
  struct Set {
    const char* name;
    const float (*patches)[4][4][3];
    int count;
  };
  const Set sets[] = {{"teapot", teapot, TEAPOT_PATCHES},
                      {"teacup", teacup, TEACUP_PATCHES},
                      {"teaspoon", teaspoon, TEASPOON_PATCHES}};
  int zero_normals = 0;
  for (const Set& set : sets)
    for (int p = 0; p < set.count; ++p) {
      const gl11::Map2 map = map_of(set.patches[p]);
      for (int j = 0; j <= TEASET_GRID; ++j)
        for (int i = 0; i <= TEASET_GRID; ++i) {
          const float u = static_cast<float>(i) / TEASET_GRID, v = static_cast<float>(j) / TEASET_GRID;
          float got[3], got_n[3], want[3], want_n[3];
          gl11::eval_map2(map, u, v, got, got_n);
          bezier_patch_point(&set.patches[p][0][0][0], 3, 4, 12, 4, u, v, want, want_n);
          for (int c = 0; c < 3; ++c) {
            ASSERT_NEAR(got[c], want[c], 2e-5) << set.name << " patch " << p << " at " << u << "," << v;
            ASSERT_NEAR(got_n[c], want_n[c], 1e-4) << set.name << " patch " << p << " normal at " << u << "," << v;
          }
          zero_normals += got_n[0] == 0 && got_n[1] == 0 && got_n[2] == 0;
        }
    }
  // The lid's knob, the pot's and the cup's bottoms collapse to points: their normals are zero
  // there in both, not a direction made up from rounding.
  EXPECT_GT(zero_normals, 0);
}

TEST(Gl11Evaluator, DomainOtherThanTheUnitSquareIsMappedOntoIt) {
  float teapot[TEAPOT_PATCHES][4][4][3];
  loadTeapotData(teapot);
  gl11::Map2 unit = map_of(teapot[5]), wide;
  ASSERT_TRUE(gl11::make_map2(2, 4, 3, 4, -1, 1, 12, 4, &teapot[5][0][0][0], wide));
  float a[3], an[3], b[3], bn[3];
  gl11::eval_map2(unit, 0.25f, 0.75f, a, an);
  gl11::eval_map2(wide, 2.5f, 0.5f, b, bn);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(a[c], b[c], 1e-6);
    EXPECT_NEAR(an[c], bn[c], 1e-5);
  }
}

TEST(Gl11Evaluator, RefusesWhatGlRefuses) {
  const float points[8 * 8 * 3] = {};
  gl11::Map2 map;
  struct Case {
    const char* what;
    float u1, u2;
    int ustride, uorder, vstride, vorder;
  };
  const Case cases[] = {{"order 0", 0, 1, 3, 0, 12, 4}, {"order 9", 0, 1, 3, 9, 27, 4}, {"v order 9", 0, 1, 3, 4, 12, 9},
                        {"stride 2", 0, 1, 2, 4, 12, 4}, {"empty domain", 1, 1, 3, 4, 12, 4}};
  for (const Case& c : cases)
    EXPECT_FALSE(gl11::make_map2(c.u1, c.u2, c.ustride, c.uorder, 0, 1, c.vstride, c.vorder, points, map)) << c.what;
  EXPECT_TRUE(gl11::make_map2(0, 1, 3, 8, 0, 1, 24, 8, points, map));
}

// A flat patch z = 0 over the unit square (x = u, y = v): its points are the grid's, its normal +z.
TEST(Gl11Evaluator, MeshModesStepTheGridAsMesaDoes) {
  float flat[4][4][3];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      flat[row][col][0] = col / 3.0f;
      flat[row][col][1] = row / 3.0f;
      flat[row][col][2] = 0;
    }
  const gl11::Map2 map = map_of(flat);
  const gl11::Grid2 grid{4, 0, 1, 2, 0, 1};

  const gl11::Mesh fill = gl11::eval_mesh2(map, grid, gl11::kFill, 0, 4, 0, 2, true);
  ASSERT_EQ(fill.runs.size(), 2u);  // one strip per row of the grid
  for (const gl11::Mesh::Run& r : fill.runs) {
    EXPECT_EQ(r.mode, gl11::kTriangleStrip);
    EXPECT_EQ(r.count, 10);  // (u, v) and (u, v + dv) for 5 columns
  }
  // The second row's strip starts at (0, 0.5), then (0, 1).
  const float* second = &fill.points[fill.runs[1].first * 3];
  EXPECT_NEAR(second[0], 0, 1e-6);
  EXPECT_NEAR(second[1], 0.5, 1e-6);
  EXPECT_NEAR(second[4], 1, 1e-6);
  for (size_t k = 0; k < fill.normals.size(); k += 3) EXPECT_NEAR(fill.normals[k + 2], 1, 1e-6);

  const gl11::Mesh lines = gl11::eval_mesh2(map, grid, gl11::kLine, 0, 4, 0, 2, true);
  ASSERT_EQ(lines.runs.size(), 3u + 5u);  // the rows' strips, then the columns'
  EXPECT_EQ(lines.runs[0].count, 5);
  EXPECT_EQ(lines.runs[3].count, 3);
  EXPECT_EQ(lines.runs[0].mode, gl11::kLineStrip);

  // A part of the grid: i 1..3 and j 1..2 of it.
  const gl11::Mesh part = gl11::eval_mesh2(map, grid, gl11::kFill, 1, 3, 1, 2, false);
  ASSERT_EQ(part.runs.size(), 1u);
  EXPECT_EQ(part.runs[0].count, 6);
  EXPECT_NEAR(part.points[0], 0.25, 1e-6);
  EXPECT_NEAR(part.points[1], 0.5, 1e-6);
  EXPECT_EQ(part.normals[2], 0);  // no auto normal: the caller's current normal applies

  EXPECT_EQ(gl11::eval_mesh2(map, grid, gl11::kPoint, 0, 4, 0, 2, false).vertices(), 15);
  EXPECT_TRUE(gl11::eval_mesh2(gl11::Map2{}, grid, gl11::kFill, 0, 4, 0, 2, true).runs.empty());
}

}  // namespace
