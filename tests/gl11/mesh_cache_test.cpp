// mesh_cache_test.cpp - the meshes a context keeps between frames: a patch, a cylinder or a
// solid's arrays drawn, one input changed (under the same pointer, where the routines keep
// their arrays), and drawn again, must show what a fresh context shows for the new input, never
// the first input's mesh; and the cache stays within its bound while a segments spinner runs
// through its range.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gl11/enums.h"
#include "gl11/evaluator.h"
#include "gl11/gl11.h"
#include "gl11/pipeline.h"
#include "gl11/state.h"
#include "objects/glut_solids.h"
#include "site/joined_solids.h"
#include "tests/gl11/gles_context.h"

namespace {

constexpr int kSize = 48;

// Lit by the default white light from +z, so that normals show in the picture as well as points;
// the model-view starts at the identity on every draw.
void lit() {
  gl11_load_identity();
  gl11_enable(gl11::kLighting);
  gl11_enable(gl11::kLight0);
  gl11_enable(gl11::kNormalize);
}

using Draw = std::function<void(int variant)>;

std::vector<unsigned char> picture(Gl11Context* ctx, const Draw& draw, int variant) {
  gl11_make_current(ctx);
  gles_test::Target target(kSize, kSize);
  EXPECT_TRUE(target.complete());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  draw(variant);
  EXPECT_EQ(gl11_get_error(), 0u);
  return target.rgb();
}

bool shows_something(const std::vector<unsigned char>& rgb) {
  return std::any_of(rgb.begin(), rgb.end(), [](unsigned char v) { return v != 0; });
}

// A bulging 4 x 4 patch over most of the viewport; bulge moves its middle points up.
struct Patch {
  float points[4][4][3];
  explicit Patch(float bulge = 0.6f) { set(bulge); }
  void set(float bulge) {
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) {
        points[row][col][0] = -0.9f + 1.8f * col / 3;
        points[row][col][1] = -0.9f + 1.8f * row / 3;
        const bool inner = (row == 1 || row == 2) && (col == 1 || col == 2);
        points[row][col][2] = inner ? bulge : -0.3f * (col - 1.5f);
      }
  }
};

struct PatchDraw {
  float bulge = 0.6f, u2 = 1;
  int grid = 6, i2 = 6;
  unsigned mode = gl11::kFill;
  bool auto_normal = true;
};

// The same Patch object (one pointer) for both draws, as the tea set's tables are.
Draw patch_case(PatchDraw before, PatchDraw after) {
  auto patch = std::make_shared<Patch>();
  return [=](int variant) {
    const PatchDraw& d = variant == 0 ? before : after;
    patch->set(d.bulge);
    lit();
    gl11_normal3f(0, 0.6f, 0.8f);  // what the patch shows where it makes no normals
    if (d.auto_normal)
      gl11_enable(gl11::kAutoNormal);
    else
      gl11_disable(gl11::kAutoNormal);
    gl11_enable(gl11::kMap2Vertex3);
    gl11_map2f(gl11::kMap2Vertex3, 0, d.u2, 3, 4, 0, 1, 12, 4, &patch->points[0][0][0]);
    gl11_map_grid2f(d.grid, 0, 1, d.grid, 0, 1);
    gl11_eval_mesh2(d.mode, 0, d.i2, 0, d.grid);
  };
}

struct CylinderDraw {
  double base = 0.5, top = 0.3, height = 1.6;
  int slices = 8, stacks = 2;
  unsigned style = gl11::kGluFill, normals = gl11::kGluSmooth, orientation = gl11::kGluOutside;
};

// One quadric object for both draws, its style set again as the routines set it.
Draw cylinder_case(CylinderDraw before, CylinderDraw after) {
  return [=](int variant) {
    const CylinderDraw& d = variant == 0 ? before : after;
    static GLUquadric* const q = glu11_new_quadric();
    lit();
    gl11_light_modeli(gl11::kLightModelTwoSide, 1);
    glu11_quadric_draw_style(q, d.style);
    glu11_quadric_normals(q, d.normals);
    glu11_quadric_orientation(q, d.orientation);
    gl11_translatef(0, -0.8f, 0);
    gl11_rotatef(-70, 1, 0, 0);
    glu11_cylinder(q, d.base, d.top, d.height, d.slices, d.stacks);
  };
}

// A solid's arrays, as glut_solids keeps them: vectors rewritten in place between draws.
struct Arrays {
  std::vector<float> points, normals;
  std::vector<unsigned short> indices;
};

Arrays fan(float tip, float normal_z, bool reversed) {
  Arrays a;
  a.points = {0, tip, 0, -0.8f, -0.7f, 0, 0.8f, -0.7f, 0, 0.9f, 0.6f, 0};
  a.normals = {0, 0, 1, 0.6f, 0, normal_z, -0.6f, 0, normal_z, 0, 0.5f, normal_z};
  a.indices = reversed ? std::vector<unsigned short>{0, 1, 2} : std::vector<unsigned short>{0, 2, 3};
  return a;
}

Draw arrays_case(Arrays before, Arrays after, bool elements = true) {
  auto kept = std::make_shared<Arrays>();
  return [=](int variant) {
    const Arrays& from = variant == 0 ? before : after;
    kept->points.assign(from.points.begin(), from.points.end());
    kept->normals.assign(from.normals.begin(), from.normals.end());
    kept->indices.assign(from.indices.begin(), from.indices.end());
    lit();
    gl11_enable_client_state(gl11::kVertexArray);
    gl11_enable_client_state(gl11::kNormalArray);
    gl11_vertex_pointer(3, gl11::kFloat, 0, kept->points.data());
    gl11_normal_pointer(gl11::kFloat, 0, kept->normals.data());
    if (elements)
      gl11_draw_elements(gl11::kTriangles, static_cast<int>(kept->indices.size()), gl11::kUnsignedShort,
                         kept->indices.data());
    else
      gl11_draw_arrays(gl11::kTriangleFan, 0, static_cast<int>(kept->points.size() / 3));
    gl11_disable_client_state(gl11::kVertexArray);
    gl11_disable_client_state(gl11::kNormalArray);
  };
}

struct Case {
  const char* what;
  Draw draw;
};

TEST(Gl11MeshCache, ADrawAfterAChangedInputShowsWhatAFreshContextShows) {
  std::string error;
  ASSERT_TRUE(gles_test::use_context(error)) << error;
  PatchDraw wire, coarse, narrow, unlit_normals, moved, domain;
  wire.mode = gl11::kLine;
  coarse.grid = coarse.i2 = 3;
  narrow.i2 = 3;
  unlit_normals.auto_normal = false;
  moved.bulge = -0.6f;
  domain.u2 = 2;
  CylinderDraw slices, stacks, base, top, height, line, flat, inside;
  slices.slices = 5;
  stacks.stacks = 1;
  line.style = gl11::kGluLine;
  stacks.style = gl11::kGluLine;  // the inner rings show the stacks
  base.base = 0.7;
  top.top = 0.1;
  height.height = 0.9;
  flat.normals = gl11::kGluFlat;
  inside.orientation = gl11::kGluInside;
  CylinderDraw line_before;
  line_before.style = gl11::kGluLine;
  const Case cases[] = {
      {"patch: wireframe", patch_case({}, wire)},
      {"patch: fewer grid steps", patch_case({}, coarse)},
      {"patch: part of the grid", patch_case({}, narrow)},
      {"patch: no auto normals", patch_case({}, unlit_normals)},
      {"patch: control points moved in place", patch_case({}, moved)},
      {"patch: another domain", patch_case({}, domain)},
      {"cylinder: fewer slices", cylinder_case({}, slices)},
      {"cylinder: fewer stacks", cylinder_case(line_before, stacks)},
      {"cylinder: base radius", cylinder_case({}, base)},
      {"cylinder: top radius", cylinder_case({}, top)},
      {"cylinder: height", cylinder_case({}, height)},
      {"cylinder: wireframe", cylinder_case({}, line)},
      {"cylinder: flat normals", cylinder_case({}, flat)},
      {"cylinder: inside", cylinder_case({}, inside)},
      {"elements: a point moved in place", arrays_case(fan(0.8f, 1, false), fan(0.2f, 1, false))},
      {"elements: normals changed in place", arrays_case(fan(0.8f, 1, false), fan(0.8f, 0.1f, false))},
      {"elements: indices changed in place", arrays_case(fan(0.8f, 1, false), fan(0.8f, 1, true))},
      {"arrays: a point moved in place", arrays_case(fan(0.8f, 1, false), fan(0.2f, 1, false), false)},
      {"arrays: normals changed in place", arrays_case(fan(0.8f, 1, false), fan(0.8f, 0.1f, false), false)},
  };
  for (const Case& c : cases) {
    Gl11Context* warm = gl11_create_context();
    Gl11Context* fresh = gl11_create_context();
    const std::vector<unsigned char> before = picture(warm, c.draw, 0);
    const std::vector<unsigned char> after = picture(warm, c.draw, 1);
    const std::vector<unsigned char> expected = picture(fresh, c.draw, 1);
    EXPECT_NE(before, expected) << c.what << ": the change does not show, so the case proves nothing";
    EXPECT_TRUE(after == expected) << c.what << ": drawn again after the change, the context showed a stale mesh";
    EXPECT_TRUE(picture(warm, c.draw, 0) == before) << c.what << ": the first input, drawn again, changed";
    gl11_destroy_context(warm);
    gl11_destroy_context(fresh);
  }
}

// A cached patch draws its rows as one joined strip: the same pixels, to the bit, as its rows
// drawn one by one (the layer's streamed path), smooth and flat, lit on both faces.
TEST(Gl11MeshCache, JoinedRowsDrawWhatTheRowsDrawOneByOne) {
  std::string error;
  ASSERT_TRUE(gles_test::use_context(error)) << error;
  auto patch = std::make_shared<Patch>();
  for (unsigned shade : {gl11::kSmooth, gl11::kFlat}) {
    const auto setup = [&] {
      lit();
      gl11_light_modeli(gl11::kLightModelTwoSide, 1);
      gl11_shade_model(shade);
      gl11_enable(gl11::kAutoNormal);
      gl11_enable(gl11::kMap2Vertex3);
      gl11_rotatef(50, 1, 0.3f, 0);
      gl11_map2f(gl11::kMap2Vertex3, 0, 1, 3, 4, 0, 1, 12, 4, &patch->points[0][0][0]);
      gl11_map_grid2f(8, 0, 1, 8, 0, 1);
    };
    const Draw joined = [&](int) {
      setup();
      gl11_eval_mesh2(gl11::kFill, 0, 8, 0, 8);
    };
    const Draw rows = [&](int) {
      setup();
      Gl11Context& c = gl11::current();
      gl11::draw_mesh(c, gl11::eval_mesh2(c.map2, c.grid2, gl11::kFill, 0, 8, 0, 8, true), true);
    };
    Gl11Context* a = gl11_create_context();
    Gl11Context* b = gl11_create_context();
    const std::vector<unsigned char> one_by_one = picture(a, rows, 0), as_one = picture(b, joined, 0);
    EXPECT_TRUE(shows_something(one_by_one));
    EXPECT_TRUE(as_one == one_by_one) << (shade == gl11::kFlat ? "flat" : "smooth");
    EXPECT_EQ(b->objects.meshes.entries(), 1u);
    gl11_destroy_context(a);
    gl11_destroy_context(b);
  }
}

// The page's solids, their strips joined: the same pixels, to the bit, as freeglut's parts
// drawn one by one, for the sphere and the torus at the scene's segment counts.
TEST(Gl11MeshCache, JoinedSolidsDrawWhatTheirPartsDrawOneByOne) {
  std::string error;
  ASSERT_TRUE(gles_test::use_context(error)) << error;
  struct Solid {
    const char* what;
    glut_solids::Arrays arrays;
  };
  const Solid solids[] = {
      {"sphere 20 x 20", glut_solids::sphere_arrays(0.8, 20, 20, false)},
      {"sphere 10 x 10", glut_solids::sphere_arrays(0.8, 10, 10, false)},
      {"torus 10 x 10", glut_solids::torus_arrays(0.2, 0.6, 10, 10, false)},
  };
  for (const Solid& solid : solids) {
    const auto draw = [&](const glut_solids::Arrays& arrays) {
      return [&arrays](int) {
        lit();
        gl11_rotatef(35, 1, 0.5f, 0);
        glut_solids::draw(arrays);
      };
    };
    const glut_solids::Arrays joined = site_solids::joined_strips(solid.arrays);
    EXPECT_EQ(joined.runs.size(), solid.arrays.runs.size()) << solid.what;
    for (const glut_solids::Arrays::Run& run : joined.runs) EXPECT_EQ(run.parts, 1) << solid.what;
    Gl11Context* a = gl11_create_context();
    Gl11Context* b = gl11_create_context();
    const std::vector<unsigned char> parts = picture(a, draw(solid.arrays), 0), as_one = picture(b, draw(joined), 0);
    EXPECT_TRUE(shows_something(parts)) << solid.what;
    EXPECT_TRUE(as_one == parts) << solid.what;
    gl11_destroy_context(a);
    gl11_destroy_context(b);
  }
}

// Every slice count of the panel's spinners' range, drawn in turn (each a mesh of its own), and
// each patch grid: the cache holds its bound, and what it dropped comes back right when drawn again.
TEST(Gl11MeshCache, StaysWithinItsBoundAndRemakesWhatItDropped) {
  std::string error;
  ASSERT_TRUE(gles_test::use_context(error)) << error;
  Gl11Context* ctx = gl11_create_context();
  const Draw first = cylinder_case({}, {});
  const std::vector<unsigned char> start = picture(ctx, first, 0);
  const gl11::MeshCache& cache = ctx->objects.meshes;
  std::size_t most = 0;
  for (int slices = 3; slices < 240; ++slices) {
    CylinderDraw d;
    d.slices = slices;
    d.stacks = 40;
    picture(ctx, cylinder_case(d, d), 0);
    most = std::max(most, cache.bytes());
  }
  EXPECT_LE(most, cache.limit());
  EXPECT_GT(most, cache.limit() / 2) << "the run never came near the bound, so it proves nothing";
  EXPECT_TRUE(picture(ctx, first, 0) == start) << "the first cylinder, dropped and made again, differs";
  gl11_destroy_context(ctx);
}

// The bound itself, on entries of known size: least recently used first out, a found entry
// kept, the two newest never dropped.
TEST(Gl11MeshCache, DropsTheLeastRecentlyUsedFirst) {
  std::string error;
  ASSERT_TRUE(gles_test::use_context(error)) << error;
  const std::vector<unsigned short> indices(250, 0);  // 500 bytes each
  const std::size_t entry = 500 + gl11::MeshCache::kEntryCost;
  gl11::MeshCache cache(3 * entry);
  for (const char* key : {"a", "b", "c"}) cache.store_elements(key, indices.data(), 500);
  EXPECT_EQ(cache.entries(), 3u);
  EXPECT_NE(cache.find("a"), nullptr);  // now the most recent: b goes next
  cache.store_elements("d", indices.data(), 500);
  EXPECT_EQ(cache.entries(), 3u);
  EXPECT_EQ(cache.bytes(), 3 * entry);
  EXPECT_EQ(cache.find("b"), nullptr);
  EXPECT_NE(cache.find("a"), nullptr);
  EXPECT_NE(cache.find("c"), nullptr);
  const std::vector<unsigned short> big(4 * entry, 0);
  cache.store_elements("big", big.data(), big.size() * 2);
  EXPECT_EQ(cache.entries(), 2u);  // over the bound alone with the one before it, both drawn next
  EXPECT_NE(cache.find("big"), nullptr);
  EXPECT_NE(cache.find("c"), nullptr);
  cache.clear();
  EXPECT_EQ(cache.entries(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
  EXPECT_EQ(glGetError(), static_cast<unsigned>(GL_NO_ERROR));
}

}  // namespace
