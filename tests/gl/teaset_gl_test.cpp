// teaset_gl_test.cpp - the tea set drawn by a real GL: where the evaluated patches land, read back
// through GL_FEEDBACK, the frame each routine leaves for its children, and the draw mode.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "feedback.h"
#include "gl_context.h"
#include "objects/teaset.h"
#include "scene/state.h"

namespace {

// The feedback viewport and the half-size of the orthographic box: the whole tea set fits inside,
// so nothing is clipped.
constexpr int kViewport = 400;
constexpr float kHalf = 10.0f;

// The sets of vertices must match one to one, the second moved by `by`.
void expectShifted(const Section& before_section, const Section& after_section, Vec3 by) {
  const std::vector<Vec3> before = vertices_of(before_section), after = vertices_of(after_section);
  ASSERT_EQ(before.size(), after.size());
  ASSERT_FALSE(before.empty());
  for (size_t i = 0; i < before.size(); ++i) {
    const Vec3 &a = before[i], &b = after[i];
    ASSERT_NEAR(b.x - a.x, by.x, 1e-3) << "vertex " << i;
    ASSERT_NEAR(b.y - a.y, by.y, 1e-3) << "vertex " << i;
    ASSERT_NEAR(b.z - a.z, by.z, 1e-3) << "vertex " << i;
  }
}

// The second box is the first scaled by factor about centre.
void expectBoxScaled(const Box& before, const Box& after, Vec3 c, float factor) {
  EXPECT_NEAR(after.lo.x - c.x, factor * (before.lo.x - c.x), 2e-3);
  EXPECT_NEAR(after.lo.y - c.y, factor * (before.lo.y - c.y), 2e-3);
  EXPECT_NEAR(after.lo.z - c.z, factor * (before.lo.z - c.z), 2e-3);
  EXPECT_NEAR(after.hi.x - c.x, factor * (before.hi.x - c.x), 2e-3);
  EXPECT_NEAR(after.hi.y - c.y, factor * (before.hi.y - c.y), 2e-3);
  EXPECT_NEAR(after.hi.z - c.z, factor * (before.hi.z - c.z), 2e-3);
}

class TeasetGl : public testing::Test {
 protected:
  void SetUp() override {
    ensure_gl_context();
    // The evaluator state every view window is given before anything is drawn.
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_AUTO_NORMAL);
    glMapGrid2f(8, 0.0f, 1.0f, 8, 0.0f, 1.0f);
    load_feedback_view(kViewport, kHalf);
    loadTeapotData(teapot_data);
    loadTeacupData(teacup_data);
    loadTeaspoonData(teaspoon_data);
  }
  // The scene state goes back before the next test (tests/helpers/isolation.h).
  void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }

  // The cup with the spoon as its child, as the traversal nests them; the spoon is section 1.
  static void cupAndSpoon() {
    glPushMatrix();
    teacup();
    glPassThrough(1);
    glPushMatrix();
    teaspoon();
    glPopMatrix();
    glPopMatrix();
  }
};

// The teapot stands on y = 1.05 at (teapot_x, -teapot_z), model z up, scaled by teapot_size / 5.
// The model's base is z = 0, its lid knob tops out at z = 3.15, its body reaches 2 from the
// axis and its handle reaches x = -3; the spout's tip is checked through the scale alone.
TEST_F(TeasetGl, TeapotPlacementAndScale) {
  const struct { float x, z, size; } cases[] = {{3.3f, 0.5f, 0.8f}, {0, 0, 5}, {-1, -2, 0.5f}};
  std::vector<Box> boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "teapot_size " << c.size);
    teapot_x = c.x, teapot_z = c.z, teapot_size = c.size;
    const Feedback fb = capture([] {
      glPushMatrix();
      teapot();
      glPopMatrix();
    });
    const Box box = box_of(fb.all());
    const float k = c.size / 5;
    EXPECT_NEAR(box.lo.y, 1.05f, 1e-3);
    EXPECT_NEAR(box.hi.y, 1.05f + 3.15f * k, 1e-3);
    EXPECT_NEAR(box.lo.z, -c.z - 2 * k, 1e-3);
    EXPECT_NEAR(box.hi.z, -c.z + 2 * k, 1e-3);
    EXPECT_NEAR(box.lo.x, c.x - 3 * k, 1e-3);
    boxes.push_back(box);
  }
  // At size 5 the teapot is model size, about 6.5 long; the others are that box scaled.
  EXPECT_NEAR(boxes[1].hi.x - boxes[1].lo.x, 6.5f, 0.1f);
  const Box model = boxes[1];
  for (size_t i : {0u, 2u}) {
    const Vec3 base{cases[i].x, 1.05f, -cases[i].z};
    Box moved = boxes[i];
    // Shift the model-size box to this case's base so both scale about the same point.
    for (Vec3* v : {&moved.lo, &moved.hi}) v->x -= base.x, v->z -= base.z;
    expectBoxScaled(model, moved, {0, 1.05f, 0}, cases[i].size / 5);
  }
}

// teacup_size scales the cup about its base centre (teacup_x, 1.05, -teacup_z), in 0.2 units.
TEST_F(TeasetGl, TeacupSizeScalesAboutItsBaseCentre) {
  teacup_x = 2, teacup_z = -1;
  const Vec3 base{2, 1.05f, 1};
  teacup_size = 1;
  const Box one = box_of(capture(cupAndSpoon).all());
  teacup_size = 2.5f;
  const Box big = box_of(capture(cupAndSpoon).all());

  EXPECT_NEAR(one.lo.y, 1.05f, 1e-3);
  EXPECT_NEAR(big.lo.y, 1.05f, 1e-3);
  // The cup is round: its box is centred over the base in x and z.
  EXPECT_NEAR(one.lo.x + one.hi.x, 2 * base.x, 1e-3);
  EXPECT_NEAR(one.lo.z + one.hi.z, 2 * base.z, 1e-3);
  // The evaluated rim reaches 0.977 of a model unit from the axis; the cup frame is 0.2 of scene.
  EXPECT_NEAR(one.hi.x - one.lo.x, 0.2f * 1.954546f, 2e-3);
  expectBoxScaled(one, big, base, 2.5f);
}

// The spoon hangs in the cup's frame: cup moves carry it, cup size does not, and its own
// parameters count in cup units of 0.2.
TEST_F(TeasetGl, TeaspoonFollowsTheCupFrame) {
  const struct {
    const char* name;
    float* global;
    Vec3 shift;  // scene shift of the spoon per +1 of the global
  } cases[] = {
      {"teacup_x", &teacup_x, {1, 0, 0}},
      {"teacup_z", &teacup_z, {0, 0, -1}},
      {"teacup_size", &teacup_size, {0, 0, 0}},
      {"teaspoon_x", &teaspoon_x, {0.2f, 0, 0}},
      {"teaspoon_height", &teaspoon_height, {0, 0.2f, 0}},
      {"teaspoon_z", &teaspoon_z, {0, 0, -0.2f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float old = *c.global;
    const Section before = capture(cupAndSpoon).sections.at(1);
    *c.global = old + 1;
    const Section after = capture(cupAndSpoon).sections.at(1);
    *c.global = old;
    expectShifted(before, after, c.shift);
  }
}

// With the defaults the spoon stands in the cup bowl down, its handle top 1.7 cup units up;
// teaspoon_size scales it about its own placement point.
TEST_F(TeasetGl, TeaspoonStandsInTheCup) {
  const float cup_unit = 0.2f;
  const Section spoon = capture(cupAndSpoon).sections.at(1);
  EXPECT_NEAR(box_of(spoon).hi.y, 1.05f + cup_unit * 1.7f, 1e-3);
  // The bowl end (model +y, up to 0.221) is the low end, still above the cup's base.
  EXPECT_GT(box_of(spoon).lo.y, 1.05f + cup_unit * (0.7f - 0.221f));
  EXPECT_LT(box_of(spoon).lo.y, 1.05f + cup_unit * 0.7f);

  // The half turn is about x, not z: the model's deeper side in z (to -0.085, against +0.070 on
  // the other) now faces +z.
  const float spoon_z = -teacup_z - cup_unit * teaspoon_z;
  EXPECT_GT(box_of(spoon).hi.z - spoon_z, spoon_z - box_of(spoon).lo.z + 0.002f);

  const Vec3 anchor{teacup_x + cup_unit * teaspoon_x, 1.05f + cup_unit * teaspoon_height,
                    -teacup_z - cup_unit * teaspoon_z};
  teaspoon_size = 1.5f;
  const Section big = capture(cupAndSpoon).sections.at(1);
  expectBoxScaled(box_of(spoon), box_of(big), anchor, 1.5f);
}

// Each routine leaves its translation (and the teacup and teaspoon their outer scale) for the
// node's children, with the matrix stack as deep as it found it.
TEST_F(TeasetGl, FrameLeftForChildren) {
  teapot_x = 1, teapot_z = 2, teapot_size = 3;
  teacup_x = -4, teacup_z = 5, teacup_size = 6;
  teaspoon_x = 7, teaspoon_height = 8, teaspoon_z = -9, teaspoon_size = 0.5f;
  const struct {
    const char* name;
    void (*draw)();
    float scale;
    Vec3 at;
  } cases[] = {
      {"teapot", teapot, 1, {1, 1.05f, -2}},
      {"teacup", teacup, 0.2f, {-4, 1.05f, -5}},
      {"teaspoon", teaspoon, 0.5f, {7, 8, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GLint depth_before = 0, depth_after = 0;
    glLoadIdentity();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_before);
    c.draw();
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_after);
    EXPECT_EQ(depth_after, depth_before);
    const GlMatrix m = current_modelview();
    const float want[16] = {c.scale, 0, 0,       0, 0,      c.scale, 0,      0,
                            0,       0, c.scale, 0, c.at.x, c.at.y,  c.at.z, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], want[i], 1e-5) << "element " << i;
  }
  glLoadIdentity();
}

// wireframe picks line meshes or filled ones; every patch is an 8 x 8 grid of quads
// (two triangles each filled; 9 + 9 grid lines of 8 segments each as lines); all in grey.
TEST_F(TeasetGl, DrawModeAndMeshCounts) {
  const struct {
    const char* name;
    void (*draw)();
    int patches;
  } cases[] = {{"teapot", teapot, 32}, {"teacup", teacup, 26}, {"teaspoon", teaspoon, 16}};
  for (const auto& c : cases) {
    for (int mode : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.name << " wireframe " << mode);
      wireframe = mode;
      glColor3f(1, 0, 0);
      const Feedback fb = capture([&] {
        glPushMatrix();
        c.draw();
        glPopMatrix();
      });
      const Section& s = fb.all();
      EXPECT_EQ(count_of(s, Primitive::OTHER), 0);
      if (mode) {
        EXPECT_EQ(count_of(s, Primitive::POLYGON), 0);
        EXPECT_EQ(count_of(s, Primitive::LINE), c.patches * 2 * 9 * 8);
      } else {
        EXPECT_EQ(count_of(s, Primitive::LINE), 0);
        EXPECT_EQ(triangles_in(s), c.patches * 8 * 8 * 2);
      }
      GLfloat colour[4];
      glGetFloatv(GL_CURRENT_COLOR, colour);
      EXPECT_FLOAT_EQ(colour[0], 0.5f);
      EXPECT_FLOAT_EQ(colour[1], 0.5f);
      EXPECT_FLOAT_EQ(colour[2], 0.5f);
    }
  }
}

// A real frame in the window: all 74 patches filled and lit, then as lines, without a GL error;
// the filled teapot covers the pixel over its body.
TEST_F(TeasetGl, RendersWithoutGlError) {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0, 0, 1, 1);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "wireframe " << mode);
    wireframe = mode;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    teapot();
    glPopMatrix();
    cupAndSpoon();
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    if (mode == 0) {
      // The default teapot's body centre, (3.3, about 1.3), in window pixels.
      GLubyte rgba[4] = {};
      glReadPixels(int((3.3f / kHalf + 1) * kViewport / 2), int((1.3f / kHalf + 1) * kViewport / 2),
                   1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
      EXPECT_GT(rgba[0], 0) << "background where the teapot should be";
      EXPECT_EQ(rgba[0], rgba[2]) << "not grey";
    }
  }
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace
