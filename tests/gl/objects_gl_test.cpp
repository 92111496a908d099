// objects_gl_test.cpp - park furniture, tree, lamp and sun drawn by a real GL: where their
// shapes land (read back through GL_FEEDBACK or the model-view matrix a routine leaves), the
// colours they leave current, and that wireframe mode switches every shape family.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "feedback.h"
#include "gl_context.h"
#include "objects/glut_solids.h"
#include "objects/graph.h"
#include "objects/lamp.h"
#include "objects/park.h"
#include "objects/tree.h"
#include "scene/handles.h"
#include "scene/state.h"

namespace {

// An orthographic box this big around the origin holds the whole scene, sun included, so
// nothing is clipped when shapes are read back through feedback.
constexpr int kViewport = 400;
constexpr float kHalf = 25.0f;
constexpr float kTol = 2e-3f;

void expect_near(const Vec3& got, const Vec3& want, float tol, const char* what) {
  EXPECT_NEAR(got.x, want.x, tol) << what << " x";
  EXPECT_NEAR(got.y, want.y, tol) << what << " y";
  EXPECT_NEAR(got.z, want.z, tol) << what << " z";
}

Vec3 translation_of(const GlMatrix& m) { return {m.m[12], m.m[13], m.m[14]}; }

std::array<float, 4> current_color() {
  std::array<float, 4> c{};
  glGetFloatv(GL_CURRENT_COLOR, c.data());
  return c;
}

class SceneObjects : public testing::Test {
 protected:
  void SetUp() override {
    ensure_gl_context();
    gluQuadricDrawStyle(t, GLU_FILL);
    load_feedback_view(kViewport, kHalf);
  }
  // The scene state goes back before the next test (tests/helpers/isolation.h); t's style is GL's.
  void TearDown() override {
    gluQuadricDrawStyle(t, GLU_FILL);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
};

// ---- Park furniture --------------------------------------------------------------------

TEST_F(SceneObjects, GroundLowersTheSceneAndLeavesTheGroundFrameOnTheSlabTop) {
  for (float height : {0.5f, 1.5f}) {
    SCOPED_TRACE(testing::Message() << "ground_height " << height);
    ground_height = height;
    glLoadIdentity();
    environment();
    expect_near(translation_of(current_modelview()), {0, -3, 0}, 1e-6f, "root frame");
    const Feedback slab = capture(ground);
    const Box box = box_of(slab.all());
    expect_near(box.lo, {-6.5f, height - 4, -6.5f}, kTol, "slab low corner");
    expect_near(box.hi, {6.5f, height - 3, 6.5f}, kTol, "slab high corner");
    expect_near(translation_of(current_modelview()), {0, height - 3, 0}, 1e-6f, "ground frame");
  }
}

TEST_F(SceneObjects, BenchSeatTopAt1_05AndLegsStandingOnTheGround) {
  const size_t cube = primitives_of([] { glut_solids::solid_cube(1); });
  const size_t leg = primitives_of([] { gluCylinder(quadric, 0.1, 0.1, 0.8, 10, 10); });
  const Feedback fb = capture(bench);
  const auto& prims = fb.all();
  ASSERT_EQ(prims.size(), 2 * cube + 4 * leg);

  // Seat first, then the backrest, then the four legs.
  const Box seat = box_of(prims, 0, cube);
  expect_near(seat.lo, {1.25f, 0.75f, -1.45f}, kTol, "seat low corner");
  expect_near(seat.hi, {4.75f, 1.05f, 0.05f}, kTol, "seat high corner");
  const Box back = box_of(prims, cube, cube);
  expect_near(back.lo, {1.25f, 0.9f, -1.45f}, kTol, "backrest low corner");
  expect_near(back.hi, {4.75f, 2.1f, -1.15f}, kTol, "backrest high corner");

  const Vec3 feet[4] = {{2.2f, 0.4f, -0.2f}, {3.8f, 0.4f, -0.2f},
                        {2.2f, 0.4f, -1.2f}, {3.8f, 0.4f, -1.2f}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "leg " << i);
    const Box legbox = box_of(prims, 2 * cube + i * leg, leg);
    expect_near(legbox.centre(), feet[i], kTol, "leg centre");
    EXPECT_NEAR(legbox.lo.y, 0, kTol);
    EXPECT_NEAR(legbox.hi.y, 0.8f, kTol);
    EXPECT_NEAR(legbox.hi.z - legbox.lo.z, 0.36f, kTol) << "leg diameter";
  }
  expect_near(translation_of(current_modelview()), {0, 0, 0}, 0, "matrix after bench");
}

TEST_F(SceneObjects, PostsStandOffCentreWithCapsOnTop) {
  const size_t column = primitives_of([] {
    GLUquadricObj* q = gluNewQuadric();
    gluCylinder(q, 0.2, 0.2, 1.8, 10, 10);
    gluDeleteQuadric(q);
  });
  const size_t cap = primitives_of([] { glut_solids::solid_sphere(0.2, 10, 10); });
  const Feedback fb = capture(posts);
  const auto& prims = fb.all();
  ASSERT_EQ(prims.size(), 2 * (column + cap));

  const float base_x[2] = {-4.5f, 0.941176f};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(testing::Message() << "post " << i);
    const size_t first = i * (column + cap);
    const Box body = box_of(prims, first, column);
    expect_near(body.centre(), {base_x[i], 0.9f, 1}, kTol, "post centre");
    EXPECT_NEAR(body.lo.y, 0, kTol) << "post base";
    EXPECT_NEAR(body.hi.y, 1.8f, kTol) << "post top";
    const Box ball = box_of(prims, first + column, cap);
    expect_near(ball.centre(), {base_x[i], 1.8f, 1}, kTol, "cap centre");
    EXPECT_NEAR(ball.half_extent(), 0.2f, kTol) << "cap radius";
  }
}

// How far a link's points reach from its centre along axis: no farther than the tube's radius
// when axis is the ring's own axis, much farther along any direction in the ring's plane.
float farthest_along(const Section& prims, size_t first, size_t count, Vec3 axis) {
  const float len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  const Vec3 c = box_of(prims, first, count).centre();
  float far = 0;
  for (size_t i = first; i < first + count; ++i)
    for (const Vec3& v : prims[i].vertices)
      far = std::max(far, std::fabs(((v.x - c.x) * axis.x + (v.y - c.y) * axis.y +
                                     (v.z - c.z) * axis.z) / len));
  return far;
}

TEST_F(SceneObjects, ChainHangsBetweenThePostsInTheGroundFrame) {
  const size_t link = primitives_of([] { glut_solids::solid_torus(0.06, 0.12, 10, 10); });
  const Feedback fb = capture(chains);
  const auto& prims = fb.all();
  ASSERT_EQ(prims.size(), 20 * link);

  struct LinkCase {
    int i;
    Vec3 centre;
  };
  const LinkCase kLinks[] = {
      {0, {-4.16667f, 1.5f, 1}},   {1, {-3.90351f, 1.41770f, 1}},
      {9, {-1.79825f, 1.00171f, 1}}, {10, {-1.53509f, 1.00171f, 1}},
      {19, {0.83333f, 1.5f, 1}},
  };
  for (const LinkCase& c : kLinks) {
    SCOPED_TRACE(testing::Message() << "link " << c.i);
    expect_near(box_of(prims, c.i * link, link).centre(), c.centre, kTol, "link centre");
  }
  // Even links are tilted about the chain, odd links lie almost flat: no point of a ring
  // leaves its plane by more than the tube's radius.
  EXPECT_LT(farthest_along(prims, 0, link, {0.07f, 0.70f, 0.71f}), 0.065f);
  EXPECT_GT(farthest_along(prims, 0, link, {0, 1, 0}), 0.1f);
  EXPECT_LT(farthest_along(prims, 19 * link, link, {0.087f, -0.996f, 0}), 0.065f);
  EXPECT_GT(farthest_along(prims, 19 * link, link, {0.07f, 0.70f, 0.71f}), 0.1f);
}

TEST_F(SceneObjects, ShortChainsDrawOneLinkAtTheStartOrNone) {
  const size_t link = primitives_of([] { glut_solids::solid_torus(0.06, 0.12, 10, 10); });
  struct CountCase {
    int links;
    size_t drawn;
  };
  for (const CountCase& c : {CountCase{1, 1}, CountCase{0, 0}, CountCase{-4, 0}}) {
    SCOPED_TRACE(testing::Message() << "num_chain_links " << c.links);
    num_chain_links = c.links;
    const Feedback fb = capture(chains);
    ASSERT_EQ(fb.all().size(), c.drawn * link);
    if (c.drawn == 1) {
      expect_near(box_of(fb.all(), 0, link).centre(), {-4.16667f, 1.5f, 1}, kTol, "link");
    }
  }
}

// ---- Tree ------------------------------------------------------------------------------

TEST_F(SceneObjects, TrunkStandsAtTreeXAndNegatedTreeZ) {
  trunk_x = 2;
  trunk_z = 1.5f;
  const Feedback fb = capture(trunk);
  const Box box = box_of(fb.all());
  expect_near(box.centre(), {2, 1.75f, -1.5f}, kTol, "trunk centre");
  EXPECT_NEAR(box.lo.y, 0, kTol);
  EXPECT_NEAR(box.hi.y, 3.5f, kTol);
  EXPECT_NEAR(box.hi.z - box.lo.z, 0.7f, kTol) << "base diameter";
  expect_near(translation_of(current_modelview()), {2, 0, -1.5f}, 1e-6f, "trunk frame");
}

TEST_F(SceneObjects, SproutsSitOnTheBranchTipsAndTheCrownAboveTheTrunk) {
  struct TreeCase {
    float leaves_width;
    Vec3 sprout, sprout_2, crown;
    float sprout_radius, crown_radius;
  };
  const TreeCase kTrees[] = {
      {1, {-0.552f, 2.920f, 1.075f}, {0.210f, 3.852f, -1.075f}, {0, 3.9f, 0}, 0.125f, 0.5f},
      {3, {-0.552f, 2.253f, 1.075f}, {0.210f, 2.918f, -1.075f}, {0, 4.7f, 0}, 0.375f, 1.5f},
  };
  for (const TreeCase& c : kTrees) {
    SCOPED_TRACE(testing::Message() << "leaves_width " << c.leaves_width);
    leaves_width = c.leaves_width;
    // Each routine starts in the trunk frame, or in the frame its branch leaves.
    struct Part {
      void (*parent)();
      void (*draw)();
      Vec3 centre;
      float radius;
      const char* name;
    };
    const Part parts[] = {{branch, sprout, c.sprout, c.sprout_radius, "sprout"},
                          {branch_2, sprout_2, c.sprout_2, c.sprout_radius, "sprout_2"},
                          {nullptr, leaves, c.crown, c.crown_radius, "crown"}};
    for (const Part& p : parts) {
      glLoadIdentity();
      if (p.parent != nullptr) p.parent();
      const Feedback fb = capture(p.draw);
      const Box box = box_of(fb.all());
      expect_near(box.centre(), p.centre, kTol, p.name);
      // A tessellated sphere, turned, fills between cos(18 deg) and all of its radius.
      EXPECT_NEAR(box.half_extent(), p.radius, 0.05f * p.radius) << p.name;
      expect_near(translation_of(current_modelview()), p.centre, kTol, p.name);
    }
  }
}

// ---- Lamp and sun ----------------------------------------------------------------------

TEST_F(SceneObjects, GlobeSitsOnThePolesTopWhereverThePoleStands) {
  struct LampCase {
    float x, z, height;
  };
  for (const LampCase& c : {LampCase{1.5f, 2, 4}, LampCase{-3, -1.25f, 6.5f}}) {
    SCOPED_TRACE(testing::Message() << "pole at " << c.x << ", " << c.z << " height " << c.height);
    light_position[0] = c.x;
    light_position[2] = c.z;  // display copies -lamp_pos_z here every frame
    pole_height = c.height;
    glLoadIdentity();
    const Feedback column = capture(pole);
    const Box pole_box = box_of(column.all());
    EXPECT_NEAR(pole_box.lo.y, 0, kTol);
    EXPECT_NEAR(pole_box.hi.y, c.height, kTol);
    expect_near(translation_of(current_modelview()), {c.x, 0, c.z}, 1e-6f, "pole frame");
    const Feedback globe = capture(light);
    const Box globe_box = box_of(globe.all());
    expect_near(globe_box.centre(), {c.x, c.height, c.z}, kTol, "globe centre");
    EXPECT_NEAR(globe_box.half_extent(), 0.35f, kTol) << "globe radius";
  }
}

TEST_F(SceneObjects, GlobeAndSunColoursFollowTheDayCycle) {
  for (bool on : {true, false}) {
    light_on = on;
    light();
    const float* want = on ? light_on_color : light_off_color;
    const auto got = current_color();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "light_on " << on << " " << i;
  }
  const float strength[4] = {0.9f, 0.6f, 0.3f, 1};
  std::copy_n(strength, 4, sun_intensity);
  sun();
  const auto got = current_color();
  EXPECT_FLOAT_EQ(got[0], 0.9f);
  EXPECT_FLOAT_EQ(got[1], 0.6f);
  EXPECT_FLOAT_EQ(got[2], 0) << "the sun has no blue";
}

// Walks the real scene with a marker before the ground, so the sun's shapes come first alone.
void marked_ground() {
  glPassThrough(1);
  ground();
}

TEST_F(SceneObjects, SunSitsAtItsPositionInTheRootFrameWhateverTheGroundHeight) {
  const float where[4] = {12.124f, -7, 1.732f, 1};
  std::copy_n(where, 4, sun_position);
  struct MarkerInstalled {
    MarkerInstalled() { ground_node.draw = marked_ground; }
    ~MarkerInstalled() { ground_node.draw = ground; }
  } marker;
  for (float height : {0.5f, 2.5f}) {
    SCOPED_TRACE(testing::Message() << "ground_height " << height);
    ground_height = height;
    glLoadIdentity();
    const Feedback fb = capture([] { traverse(&env_node); });
    ASSERT_EQ(fb.sections.size(), 2u);
    const Box sun_box = box_of(fb.sections[0]);
    expect_near(sun_box.centre(), {12.124f, -10, 1.732f}, kTol, "sun centre");
    EXPECT_NEAR(sun_box.half_extent(), 2.5f, kTol) << "sun radius";
    // The slab, first after the marker, does follow the ground.
    const size_t cube = primitives_of([] { glut_solids::solid_cube(1); });
    EXPECT_NEAR(box_of(fb.sections[1], 0, cube).hi.y, height - 3, kTol) << "slab top";
  }
}

// ---- Wireframe -------------------------------------------------------------------------

TEST_F(SceneObjects, WireframeSwitchesEveryShapeFamily) {
  struct ModeCase {
    const char* name;
    void (*draw)();
    bool follows_t;  // draws only with t, whose style display sets every frame
  };
  const ModeCase kRoutines[] = {
      {"ground", ground, false},   {"bench", bench, false},       {"posts", posts, false},
      {"chains", chains, false},   {"trunk", trunk, true},        {"branch", branch, true},
      {"sprout", sprout, false},   {"branch_2", branch_2, true},  {"sprout_2", sprout_2, false},
      {"leaves", leaves, false},   {"pole", pole, true},          {"light", light, false},
      {"sun", sun, false},
  };
  for (const ModeCase& c : kRoutines) {
    for (bool wire : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (wire ? " wire" : " solid"));
      if (c.follows_t) {
        // Opposite flag: these must go by t's style alone.
        wireframe = wire ? 0 : 1;
        gluQuadricDrawStyle(t, wire ? GLU_LINE : GLU_FILL);
      } else {
        wireframe = wire ? 1 : 0;
        gluQuadricDrawStyle(t, wire ? GLU_FILL : GLU_LINE);
      }
      // The bench must set the legs' style itself, whatever the shared quadric held.
      gluQuadricDrawStyle(quadric, wire ? GLU_FILL : GLU_LINE);
      glLoadIdentity();
      const Feedback fb = capture(c.draw);
      const auto& prims = fb.all();
      ASSERT_FALSE(prims.empty());
      EXPECT_EQ(count_of(prims, Primitive::LINE), wire ? int(prims.size()) : 0);
      EXPECT_EQ(count_of(prims, Primitive::OTHER), 0);
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
  }
}

}  // namespace
