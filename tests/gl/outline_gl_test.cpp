// outline_gl_test.cpp - what the outline shows is what the walk draws, in real GL: a lit node's
// pixels lie on that node's own drawing (and its subtree's) and cover it, the picture is the
// plain one with nothing lit, the walk drawn up to step k adds node k's pixels and nothing else,
// and the matrices a node hands on are the ones the glTF export writes for it.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "export/scene_export.h"
#include "gl_context.h"
#include "objects/graph.h"
#include "objects/shapes.h"
#include "options/scene_options.h"
#include "outline/walk_drawing.h"
#include "outline/walk_steps.h"
#include "render/render.h"
#include "scene/state.h"
#include "snapshot/offscreen_view.h"

namespace {

using Picture = std::vector<unsigned char>;  // RGB rows, 400 x 400

int lit_step = -1;    // what the outline walk lights up
int drawn_steps = 0;  // how many nodes the stepped walk draws
int painted_steps = 0;

void outline_walk() {
  traverse(&env_node);
  draw_highlight(&env_node, lit_step);
}
void stepped_walk() { draw_walk_up_to(&env_node, drawn_steps); }

// Paints every piece of the first painted_steps nodes in a flat colour of its node's own (red
// 10 x (step + 1), green and blue 0), through the depth test as a frame draws, so that each
// pixel says which node's surface shows there.
struct Painter : WalkVisitor {
  GLUquadricObj* quadric = gluNewQuadric();
  int step = 0;
  ~Painter() override { gluDeleteQuadric(quadric); }
  void before(int index) override {
    step = index;
    shapes::set_shape_recorder(index < painted_steps ? paint : drop, this);
  }
  void after(int) override { shapes::set_shape_recorder(nullptr, nullptr); }
  static void drop(const shapes::ShapeCall&, void*) {}
  static void paint(const shapes::ShapeCall& call, void* context) {
    auto* self = static_cast<Painter*>(context);
    shapes::set_shape_recorder(nullptr, nullptr);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glColor3ub(static_cast<GLubyte>(10 * (self->step + 1)), 0, 0);
    gluQuadricDrawStyle(self->quadric, shapes::quadric_style());
    shapes::draw_call(call, self->quadric);
    glPopAttrib();
    shapes::set_shape_recorder(paint, self);
  }
};
void painted_walk() {
  Painter painter;
  walk_graph(&env_node, painter);
}

// Only node alone_step's routine draws its pieces; the others run for their matrices alone.
int alone_step = 0;
struct Alone : WalkVisitor {
  void before(int index) override {
    if (index != alone_step) shapes::set_shape_recorder(Painter::drop, nullptr);
  }
  void after(int) override { shapes::set_shape_recorder(nullptr, nullptr); }
};
void alone_walk() {
  Alone alone;
  walk_graph(&env_node, alone);
}

Picture picture(int view, void (*walk)()) {
  display_scene = walk;
  Picture rgb;
  std::string error;
  EXPECT_TRUE(render_view_offscreen(view, 400, rgb, error)) << error;
  display_scene = draw_scene_graph;
  return rgb;
}

// The node whose surface shows at pixel p of a painted picture, -1 for the sky.
int node_at(const Picture& painted, size_t p) {
  const unsigned char r = painted[3 * p], g = painted[3 * p + 1], b = painted[3 * p + 2];
  if (g != 0 || b != 0 || r == 0 || r % 10 != 0) return -1;
  return r / 10 - 1;
}

bool differs(const Picture& a, const Picture& b, size_t p) {
  return a[3 * p] != b[3 * p] || a[3 * p + 1] != b[3 * p + 1] || a[3 * p + 2] != b[3 * p + 2];
}

struct SceneCase {
  const char* name;
  float time;
  int wireframe;
};
const SceneCase kScenes[] = {{"noon", 14, 0}, {"night, wireframe", 23, 1}};

class Outline : public ::testing::Test {
 protected:
  void SetUp() override {
    ensure_gl_context();
    // As teaparty-snapshot starts, but with the quadrics and the graph the process made once
    // (isolation_gl.cpp): making them again here would lose the ones made there.
    view_gl_state();
    start_up_scene(scene_options()).apply();
    steps = walk_steps(&env_node);
    ASSERT_EQ(steps.size(), 17u);
  }
  void TearDown() override { display_scene = draw_scene_graph; }
  void set(const SceneCase& scene) {
    sun_time = scene.time;
    moving_sun = 0;
    wireframe = scene.wireframe;
  }
  std::vector<WalkStep> steps;
};

TEST_F(Outline, ALitNodeLightsExactlyWhatShowsOfItAndItsSubtree) {
  for (const SceneCase& scene : kScenes) {
    set(scene);
    for (int view = 0; view < 3; ++view) {
      SCOPED_TRACE(std::string(scene.name) + ", view " + std::to_string(view));
      const Picture plain = picture(view, draw_scene_graph);
      painted_steps = 17;
      const Picture painted = picture(view, painted_walk);
      lit_step = -1;
      EXPECT_EQ(picture(view, outline_walk), plain) << "with nothing lit the picture is the plain one";
      for (int node = 0; node < 17; ++node) {
        SCOPED_TRACE(routine_name(steps[node].node));
        lit_step = node;
        const Picture lit = picture(view, outline_walk);
        size_t off_node = 0, shown = 0, unlit = 0;
        for (size_t p = 0; p < 400 * 400; ++p) {
          const int at = node_at(painted, p);
          const bool mine = at >= 0 && in_subtree(steps, at, node);
          if (differs(lit, plain, p) && !mine) ++off_node;
          if (mine) ++shown, unlit += !differs(lit, plain, p);
        }
        EXPECT_EQ(off_node, 0u) << "pixels lit that are not the node's nor its subtree's";
        EXPECT_LE(unlit, shown / 100) << unlit << " of its " << shown << " pixels not lit";
      }
      lit_step = -1;
    }
  }
}

// Step k's picture is the first k nodes each drawn alone with the matrices the walk gives them,
// put together by depth: wherever node n's surface is the nearest of those k (the painted
// walk says which), the step shows exactly what node n alone draws there; elsewhere the sky.
TEST_F(Outline, StepKDrawsTheFirstKNodesAloneAndTheLastStepIsTheWholeScene) {
  for (const SceneCase& scene : kScenes) {
    set(scene);
    for (int view = 0; view < 3; ++view) {
      SCOPED_TRACE(std::string(scene.name) + ", view " + std::to_string(view));
      const Picture plain = picture(view, draw_scene_graph);
      std::vector<Picture> alone;
      for (alone_step = 0; alone_step < 17; ++alone_step) alone.push_back(picture(view, alone_walk));
      drawn_steps = 0;
      const Picture sky = picture(view, stepped_walk);
      size_t not_sky = 0;
      for (size_t p = 1; p < 400 * 400; ++p)
        not_sky += sky[3 * p] != sky[0] || sky[3 * p + 1] != sky[1] || sky[3 * p + 2] != sky[2];
      EXPECT_EQ(not_sky, 0u) << "step 0 is the sky alone";
      for (int k = 1; k <= 17; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        drawn_steps = painted_steps = k;
        const Picture step = picture(view, stepped_walk);
        const Picture painted = picture(view, painted_walk);
        size_t wrong = 0;
        for (size_t p = 0; p < 400 * 400; ++p) {
          const int n = node_at(painted, p);
          wrong += differs(step, n < 0 ? sky : alone[n], p);
        }
        EXPECT_EQ(wrong, 0u) << "pixels that are not the first nodes' own drawing";
        if (k == 17) {
          EXPECT_EQ(step, plain) << "the walk's last step is the whole scene";
        }
      }
    }
  }
}

// translation x rotation x scale, as glTF composes a node's matrix (column-major).
void node_matrix(const GltfNode& n, double m[16]) {
  const double x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
  const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                       2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                       2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) m[c * 4 + k] = c < 3 ? (k < 3 ? r[c * 3 + k] * n.scale[c] : 0) : (k < 3 ? n.translation[k] : 1);
}

TEST_F(Outline, WhatANodeHandsOnIsWhatTheGltfFileHoldsForIt) {
  const struct {
    const char* name;
    void (*set)();
  } kCases[] = {
      {"start", [] {}},
      {"moved and resized", [] {
         trunk_x = 2.5f;
         trunk_height = 5;
         teacup_x = -1;
         teacup_size = 2;
         teaspoon_x = 0.5f;
         ground_height = 1.5f;
         pole_height = 7;
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    c.set();
    update_day_cycle();  // the views' frames bring the sun up to date before they draw
    const std::vector<HandedOn> handed = handed_on(&env_node);
    const GltfAsset asset = scene_asset({}, Scene::capture(), "test");
    ASSERT_GE(asset.nodes.size(), 17u);
    for (int i = 0; i < 17; ++i) {
      const GltfNode& node = asset.nodes[i];
      SCOPED_TRACE(node.name);
      EXPECT_EQ(node.name, routine_name(steps[i].node));
      double m[16];
      node_matrix(node, m);
      for (int e = 0; e < 16; ++e) EXPECT_NEAR(handed[i].local[e], m[e], 1e-5) << "element " << e;
    }
    // Colours carry on from routine to routine: the bench hands on its legs' colour, not its
    // seat's; the sun its own yellow.
    for (int c = 0; c < 3; ++c) {
      EXPECT_FLOAT_EQ(handed[13].colour[c], palette::kDarkEarth[c]);
      EXPECT_FLOAT_EQ(handed[1].colour[c], c == 2 ? 0.0f : sun_intensity[c]);
    }
  }
}

}  // namespace
