// teaset_test.cpp - the tea set's constant tables against the published data, and the patch
// expansion that the three loaders share.
#include "objects/teaset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Object {
  const char* name;
  const float (*vertices)[3];
  int vertex_count;
  const int (*patches)[16];
  int patch_count;
  void (*load)(float (*)[4][4][3]);
};

const Object kObjects[] = {
    {"teapot", teapot_vertices, TEAPOT_VERTICES, teapot_patches, TEAPOT_PATCHES, loadTeapotData},
    {"teacup", teacup_vertices, TEACUP_VERTICES, teacup_patches, TEACUP_PATCHES, loadTeacupData},
    {"teaspoon", teaspoon_vertices, TEASPOON_VERTICES, teaspoon_patches, TEASPOON_PATCHES,
     loadTeaspoonData},
};

// Room for the largest object's patches; each loader fills its first patch_count.
struct Patches {
  float p[TEAPOT_PATCHES][4][4][3];
  explicit Patches(float fill) {
    std::fill(&p[0][0][0][0], &p[0][0][0][0] + sizeof p / sizeof(float), fill);
  }
};

// One point of a vertex table, 1-based as the patch tables count.
struct PointRow {
  const float (*table)[3];
  const char* what;
  int index;
  float x, y, z;
};

TEST(TeasetTables, TellingPoints) {
  const PointRow rows[] = {
      {teapot_vertices, "teapot", 1, 1.4f, 0, 2.4f},
      {teapot_vertices, "teapot", 2, 1.4f, -0.784f, 2.4f},
      {teapot_vertices, "teapot", 3, 0.784f, -1.4f, 2.4f},
      {teapot_vertices, "teapot", 4, 0, -1.4f, 2.4f},
      {teapot_vertices, "teapot", 5, 1.3375f, 0, 2.53125f},
      {teapot_vertices, "teapot", 306, 1.425f, -0.798f, 0},
      {teacup_vertices, "teacup", 1, 0.409091f, 0.772727f, 0},
      {teacup_vertices, "teacup", 2, 0.409091f, 0.772727f, -0.229091f},
      {teacup_vertices, "teacup", 3, 0.229091f, 0.772727f, -0.409091f},
      {teacup_vertices, "teacup", 4, 0, 0.772727f, -0.409091f},
      {teacup_vertices, "teacup", 251, -0.409091f, 0.363636f, 0.0454545f},
      {teaspoon_vertices, "teaspoon", 1, -0.000107143f, 0.205357f, 0},
      {teaspoon_vertices, "teaspoon", 2, 0, 0.196429f, -0.0178571f},
      {teaspoon_vertices, "teaspoon", 3, 0, 0.196429f, -0.0178571f},
      {teaspoon_vertices, "teaspoon", 256, -0.000357143f, -1, 0.0178571f},
  };
  for (const PointRow& r : rows) {
    SCOPED_TRACE(testing::Message() << r.what << " point " << r.index);
    const float* v = r.table[r.index - 1];
    // Exact: the tables must hold the file's digits rounded once to float.
    EXPECT_EQ(v[0], r.x);
    EXPECT_EQ(v[1], r.y);
    EXPECT_EQ(v[2], r.z);
  }
}

// One patch of a patch table, 1-based.
struct PatchRow {
  const int (*table)[16];
  const char* what;
  int patch;
  const int* indices;  // 16 of them
};

TEST(TeasetTables, TellingPatches) {
  // The teapot's and the teacup's files open with the same two patches, numbered alike.
  const int first[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const int second[16] = {4, 17, 18, 19, 8, 20, 21, 22, 12, 23, 24, 25, 16, 26, 27, 28};
  const int teapot_32[16] = {270, 270, 270, 270, 300, 305, 306, 279, 297, 303, 304, 275, 294, 301, 302, 271};
  const int teacup_26[16] = {150, 155, 156, 129, 180, 187, 188, 157, 183, 189, 190, 161, 186, 191, 192, 165};
  const PatchRow rows[] = {
      {teapot_patches, "teapot", 1, first},  {teapot_patches, "teapot", 2, second},
      {teapot_patches, "teapot", 32, teapot_32},
      {teacup_patches, "teacup", 1, first},  {teacup_patches, "teacup", 2, second},
      {teacup_patches, "teacup", 26, teacup_26},
  };
  for (const PatchRow& r : rows) {
    SCOPED_TRACE(testing::Message() << r.what << " patch " << r.patch);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r.table[r.patch - 1][i], r.indices[i]) << "entry " << i;
  }
  // The spoon's patches are its points taken sixteen at a time, in order.
  for (int n = 1; n <= TEASPOON_PATCHES; ++n)
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(teaspoon_patches[n - 1][i], 16 * (n - 1) + 1 + i) << "teaspoon patch " << n;
}

// One object's published file, as read from tests/data/teaset/.
struct Published {
  std::vector<std::vector<int>> patches;   // 16 indices each
  std::vector<std::vector<float>> points;  // x, y, z each
};

// Splits a line at commas into numbers, each read whole with strtof (the same single rounding
// to float the tables were made with); false on a missing or malformed field.
bool numbers_of(const std::string& line, size_t want, std::vector<float>& out) {
  out.clear();
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) {
    const char* begin = field.c_str();
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(begin, &end);
    if (end == begin || *end != '\0' || errno == ERANGE) return false;
    out.push_back(v);
  }
  return out.size() == want;
}

// Reads a file laid out as its count of patches, the patches, its count of points, the points;
// any other shape is a test failure naming the file and line.
void read_published(const std::string& name, Published& data) {
  const std::string path = std::string(TEAPARTY_SOURCE_DIR) + "/tests/data/teaset/" + name + ".txt";
  std::ifstream file(path);
  ASSERT_TRUE(file) << "cannot read " << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  size_t at = 0;
  auto count = [&](const char* what) {
    if (at >= lines.size()) return -1;
    char* end = nullptr;
    const long n = std::strtol(lines[at].c_str(), &end, 10);
    EXPECT_EQ(*end, '\0') << path << " line " << at + 1 << ": not a count of " << what;
    ++at;
    return static_cast<int>(n);
  };
  std::vector<float> row;
  const int patch_count = count("patches");
  ASSERT_GT(patch_count, 0) << path;
  for (int p = 0; p < patch_count; ++p, ++at) {
    ASSERT_LT(at, lines.size()) << path << ": ends inside the patches";
    ASSERT_TRUE(numbers_of(lines[at], 16, row)) << path << " line " << at + 1 << ": " << lines[at];
    for (float v : row) ASSERT_EQ(v, static_cast<int>(v)) << path << " line " << at + 1 << ": no index";
    data.patches.emplace_back(row.begin(), row.end());
  }
  const int point_count = count("points");
  ASSERT_GT(point_count, 0) << path;
  for (int k = 0; k < point_count; ++k, ++at) {
    ASSERT_LT(at, lines.size()) << path << ": ends inside the points";
    ASSERT_TRUE(numbers_of(lines[at], 3, row)) << path << " line " << at + 1 << ": " << lines[at];
    data.points.push_back(row);
  }
  ASSERT_EQ(at, lines.size()) << path << ": lines after the last point";
}

// Every point and every patch index of the three tables equals the published file's, exactly.
TEST(TeasetTables, WholeTablesMatchThePublishedData) {
  for (const Object& obj : kObjects) {
    SCOPED_TRACE(obj.name);
    Published data;
    read_published(obj.name, data);
    if (HasFatalFailure()) return;
    ASSERT_EQ(static_cast<int>(data.patches.size()), obj.patch_count);
    ASSERT_EQ(static_cast<int>(data.points.size()), obj.vertex_count);
    int wrong = 0;  // a slipped table would otherwise print hundreds of lines
    for (int p = 0; p < obj.patch_count; ++p)
      for (int i = 0; i < 16; ++i)
        if (obj.patches[p][i] != data.patches[p][i] && ++wrong <= 10)
          ADD_FAILURE() << "patch " << p + 1 << " entry " << i + 1 << " is " << obj.patches[p][i]
                        << ", published " << data.patches[p][i];
    for (int k = 0; k < obj.vertex_count; ++k)
      for (int c = 0; c < 3; ++c)
        if (obj.vertices[k][c] != data.points[k][c] && ++wrong <= 10)
          ADD_FAILURE() << "point " << k + 1 << " " << "xyz"[c] << " is " << obj.vertices[k][c]
                        << ", published " << data.points[k][c];
    EXPECT_EQ(wrong, 0) << "numbers differing from the published data";
  }
}

// Counts, index ranges, which points go unused, and each model's extent.
TEST(TeasetTables, CountsIndicesAndExtents) {
  struct Expect {
    int patches, vertices;
    std::set<int> unused;
    float lo[3], hi[3];
  };
  const Expect expect[] = {
      {32, 306, {205, 206, 216, 223}, {-3.0f, -2.0f, 0}, {3.525f, 2.0f, 3.15f}},
      {26, 251, {}, {-1.0f, 0, -1.0f}, {1.0f, 0.954545f, 1.0f}},
      {16, 256, {}, {-0.142857f, -1.0f, -0.107143f}, {0.142857f, 0.220982f, 0.0892857f}},
  };
  for (int o = 0; o < 3; ++o) {
    const Object& obj = kObjects[o];
    const Expect& e = expect[o];
    SCOPED_TRACE(obj.name);
    EXPECT_EQ(obj.patch_count, e.patches);
    EXPECT_EQ(obj.vertex_count, e.vertices);

    std::set<int> unused;
    for (int k = 1; k <= obj.vertex_count; ++k) unused.insert(k);
    for (int p = 0; p < obj.patch_count; ++p)
      for (int i = 0; i < 16; ++i) {
        const int k = obj.patches[p][i];
        EXPECT_TRUE(k >= 1 && k <= obj.vertex_count) << "patch " << p + 1 << " entry " << i;
        unused.erase(k);
      }
    EXPECT_EQ(unused, e.unused);

    float lo[3], hi[3];
    for (int c = 0; c < 3; ++c) lo[c] = hi[c] = obj.vertices[0][c];
    for (int k = 0; k < obj.vertex_count; ++k)
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], obj.vertices[k][c]);
        hi[c] = std::max(hi[c], obj.vertices[k][c]);
      }
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(lo[c], e.lo[c]) << "axis " << c;
      EXPECT_EQ(hi[c], e.hi[c]) << "axis " << c;
    }
  }
}

// Every expanded control point is the vertex its patch entry names, whatever the array held.
TEST(TeasetLoaders, EachPointIsTheVertexItsIndexNames) {
  for (const Object& obj : kObjects) {
    SCOPED_TRACE(obj.name);
    Patches zeroed(0), dirty(-7);
    obj.load(zeroed.p);
    obj.load(dirty.p);
    for (int p = 0; p < obj.patch_count; ++p)
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
          const float* v = obj.vertices[obj.patches[p][row * 4 + col] - 1];
          for (int c = 0; c < 3; ++c) {
            ASSERT_EQ(zeroed.p[p][row][col][c], v[c]) << p << " " << row << " " << col << " " << c;
            ASSERT_EQ(dirty.p[p][row][col][c], v[c]) << p << " " << row << " " << col << " " << c;
          }
        }
  }
  // Spot checks by hand: teapot patch 2 starts with point 4, its second row with point 8.
  Patches pot(0);
  loadTeapotData(pot.p);
  EXPECT_EQ(pot.p[1][0][0][1], -1.4f);     // point 4 = (0, -1.4, 2.4)
  EXPECT_EQ(pot.p[1][1][0][2], 2.53125f);  // point 8 = (0, -1.3375, 2.53125)
  EXPECT_EQ(pot.p[31][1][2][0], 1.425f);   // point 306 = (1.425, -0.798, 0)
  EXPECT_EQ(pot.p[31][1][2][1], -0.798f);
}

TEST(TeasetLoaders, SecondRunChangesNothing) {
  for (const Object& obj : kObjects) {
    SCOPED_TRACE(obj.name);
    Patches data(0);
    obj.load(data.p);
    Patches once = data;
    obj.load(data.p);
    EXPECT_EQ(std::memcmp(once.p, data.p, sizeof data.p), 0);
  }
}

// Points numbered so that point k is (k, 10k, 100k): any slip of row, column or axis shows.
struct Fixture {
  float vertices[16][3];
  int patches[2][16];
  Fixture() {
    for (int k = 1; k <= 16; ++k) {
      vertices[k - 1][0] = float(k);
      vertices[k - 1][1] = 10.0f * k;
      vertices[k - 1][2] = 100.0f * k;
    }
    for (int i = 0; i < 16; ++i) {
      patches[0][i] = i + 1;   // patch 1: points 1..16 in row order
      patches[1][i] = 16 - i;  // patch 2: the same points reversed
    }
  }
};

TEST(TeasetLoaders, RowMajorLayoutForTheEvaluatorStrides) {
  Fixture f;
  float data[2][4][4][3] = {};
  expandPatches(data, f.patches, 2, f.vertices, 16);
  const float* flat = &data[0][0][0][0];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const int k = row * 4 + col + 1;
      // Column step 3 floats, row step 12: the strides glMap2f is given.
      EXPECT_EQ(flat[row * 12 + col * 3 + 0], float(k));
      EXPECT_EQ(flat[row * 12 + col * 3 + 2], 100.0f * k);
      EXPECT_EQ(data[1][row][col][1], 10.0f * (17 - k));
    }
}

TEST(TeasetLoaders, IndexOutsideTheTableLeavesThePoint) {
  const struct {
    int entry;  // what the patch table holds at the probed position
    int row, col;
  } cases[] = {
      {0, 0, 0},   // one below the first point
      {17, 3, 3},  // one past the last point (N + 1)
      {-5, 1, 2},
      {1000, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.entry);
    Fixture f;
    f.patches[0][c.row * 4 + c.col] = c.entry;

    float zeroed[2][4][4][3] = {};
    expandPatches(zeroed, f.patches, 2, f.vertices, 16);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(zeroed[0][c.row][c.col][a], 0.0f);
    // The neighbours and the other patch are still written.
    const int other_col = (c.col + 1) % 4, k = c.row * 4 + other_col + 1;
    EXPECT_EQ(zeroed[0][c.row][other_col][0], float(k));
    EXPECT_EQ(zeroed[1][c.row][c.col][0], float(16 - (c.row * 4 + c.col)));

    Patches held(-7);
    expandPatches(held.p, f.patches, 2, f.vertices, 16);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(held.p[0][c.row][c.col][a], -7.0f);
  }
}

}  // namespace
