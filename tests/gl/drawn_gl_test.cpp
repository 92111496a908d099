// drawn_gl_test.cpp - what each routine hands GL, read back from what GL was given: the colour
// of every shape (feedback with colours, lighting off), the tapered cylinders' base, direction,
// length, radii and slices, and the direction of the normals the evaluator makes for the
// teapot. The expected values are the scene's fixed numbers, never the globals that hold them,
// so a changed default fails here too.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "feedback.h"
#include "gl_context.h"
#include "objects/lamp.h"
#include "objects/park.h"
#include "objects/teaset.h"
#include "objects/tree.h"
#include "scene/handles.h"
#include "scene/state.h"

namespace {

constexpr int kViewport = 400;
constexpr float kHalf = 25.0f;

// ---- Colours ---------------------------------------------------------------------------

struct Rgb {
  float r, g, b;
};

// The scene's colours.
constexpr Rgb kDarkBrown{0.2f, 0.1f, 0.1f};   // the slab and the bench's legs
constexpr Rgb kWood{0.4f, 0.2f, 0.1f};        // seat, backrest, trunk and branches
constexpr Rgb kPostGrey{0.3f, 0.3f, 0.3f};    // the posts and their caps
constexpr Rgb kGrey{0.5f, 0.5f, 0.5f};        // the chain, the lamp pole and the tea set
constexpr Rgb kLeafGreen{0.1f, 0.7f, 0.3f};   // sprouts and crown
constexpr Rgb kLitGlobe{1.3f, 1.3f, 1.3f};    // the lamp's globe while lit: brighter than white
constexpr Rgb kUnlitGlobe{0.5f, 0.5f, 0.6f};  // and while unlit

// A colour no routine uses, current before each routine runs: it must never reach a shape.
constexpr Rgb kSentinel{1, 0, 1};

std::string text(const Rgb& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool same(const Rgb& a, const Rgb& b, float tol) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

Rgb clamped(const Rgb& c) {
  auto f = [](float v) { return std::min(1.0f, std::max(0.0f, v)); };
  return {f(c.r), f(c.g), f(c.b)};
}

// The colours of everything draw gives GL, in drawing order, each run of one colour once:
// feedback with colours reports each vertex with the colour it was drawn in.
std::vector<Rgb> colours_drawn(const std::function<void()>& draw) {
  const std::vector<GLfloat> buffer = raw_feedback(GL_3D_COLOR, draw);
  const GLint n = GLint(buffer.size());
  constexpr int kVertex = 7;  // x, y, z, red, green, blue, alpha
  std::vector<Rgb> runs;
  for (GLint i = 0; i < n;) {
    const GLint token = GLint(buffer[i++]);
    int count = 1;
    if (token == GL_PASS_THROUGH_TOKEN) {
      ++i;
      continue;
    } else if (token == GL_POLYGON_TOKEN) {
      count = int(buffer[i++]);
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      count = 2;
    }
    for (int k = 0; k < count; ++k, i += kVertex) {
      const Rgb c{buffer[i + 3], buffer[i + 4], buffer[i + 5]};
      if (runs.empty() || !same(runs.back(), c, 1e-4f)) runs.push_back(c);
    }
  }
  return runs;
}

Rgb current_colour() {
  GLfloat c[4];
  glGetFloatv(GL_CURRENT_COLOR, c);
  return {c[0], c[1], c[2]};
}

class Drawn : public testing::Test {
 protected:
  void SetUp() override {
    ensure_gl_context();
    if (quadric == nullptr) quadric = gluNewQuadric();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);  // feedback then reports the colour each shape was given
    // The evaluator as every view window has it, for the tea set.
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_AUTO_NORMAL);
    glMapGrid2f(8, 0.0f, 1.0f, 8, 0.0f, 1.0f);
    load_feedback_view(kViewport, kHalf);
  }
  void TearDown() override {
    glPopAttrib();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
};

TEST_F(Drawn, EveryRoutineSetsItsOwnColoursBeforeItsFirstShape) {
  const struct {
    const char* name;
    std::function<void()> draw;
    std::vector<Rgb> colours;  // in drawing order
  } kRoutines[] = {
      {"ground", ground, {kDarkBrown}},
      {"bench", bench, {kWood, kDarkBrown}},  // seat and backrest, then the legs
      {"posts", posts, {kPostGrey}},
      {"chains", chains, {kGrey}},
      {"trunk", trunk, {kWood}},
      {"branch", branch, {kWood}},
      {"sprout", sprout, {kLeafGreen}},
      {"branch_2", branch_2, {kWood}},
      {"sprout_2", sprout_2, {kLeafGreen}},
      {"leaves", leaves, {kLeafGreen}},
      {"pole", pole, {kGrey}},
      {"light, lamp lit", [] { light_on = true, light(); }, {kLitGlobe}},
      {"light, lamp unlit", [] { light_on = false, light(); }, {kUnlitGlobe}},
      {"teapot", teapot, {kGrey}},
      {"teacup", teacup, {kGrey}},
      {"teaspoon", teaspoon, {kGrey}},
  };
  for (const auto& c : kRoutines) {
    SCOPED_TRACE(c.name);
    glLoadIdentity();
    glColor3f(kSentinel.r, kSentinel.g, kSentinel.b);
    const std::vector<Rgb> got = colours_drawn([&] {
      glPushMatrix();
      c.draw();
      glPopMatrix();
    });
    std::string got_text;
    for (const Rgb& g : got) got_text += text(g) + " ";
    ASSERT_EQ(got.size(), c.colours.size()) << "colours drawn: " << got_text;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(same(got[i], clamped(c.colours[i]), 1e-3f))
          << "shape colour " << i << " is " << text(got[i]) << ", not " << text(c.colours[i]);
    // GL clamps the colour of a shape to 1; the current colour keeps what was set.
    EXPECT_TRUE(same(current_colour(), c.colours.back(), 1e-6f))
        << "left " << text(current_colour()) << " current, not " << text(c.colours.back());
  }
}

// ---- Cylinders -------------------------------------------------------------------------

Vec3 sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 scaled(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float length(Vec3 a) { return std::sqrt(dot(a, a)); }
Vec3 unit(Vec3 a) { return scaled(a, 1 / length(a)); }

TEST_F(Drawn, TaperedCylindersHaveTheirBaseDirectionLengthRadiiAndSlices) {
  // The tree and the lamp at their start sizes, the tree at the origin of the ground frame and
  // the pole at (1.5, 0, 2); every routine starts in its parent's frame, here the identity.
  trunk_height = 3.5f, trunk_width = 0.7f, leaves_width = 1, trunk_x = 0, trunk_z = 0;
  pole_height = 4, pole_width = 0.2f, light_position[0] = 1.5f, light_position[2] = 2;
  gluQuadricDrawStyle(t, GLU_FILL);
  const struct {
    const char* name;
    void (*draw)();
    Vec3 base, direction;  // the direction of a branch as its two turns leave it
    float length, base_radius, top_radius;
    int slices;
  } kCylinders[] = {
      {"trunk", trunk, {0, 0, 0}, {0, 1, 0}, 3.5f, 0.35f, 0.23333f, 20},
      {"branch", branch, {0, 2, 0.175f}, {-0.394f, 0.657f, 0.643f}, 1.4f, 0.14f, 0.046667f, 10},
      {"branch_2", branch_2, {0, 2.8f, -0.175f}, {0.150f, 0.751f, -0.643f}, 1.4f, 0.14f, 0.046667f, 10},
      {"pole", pole, {1.5f, 0, 2}, {0, 1, 0}, 4, 0.1f, 0.08f, 7},
  };
  // The directions are given to three decimals: over a length of 4 that is 2e-3 at most.
  constexpr float kTol = 3e-3f;
  for (const auto& c : kCylinders) {
    SCOPED_TRACE(c.name);
    glLoadIdentity();
    const std::vector<Vec3> points = vertices_of(capture(c.draw).all());
    ASSERT_FALSE(points.empty());
    const Vec3 axis = unit(c.direction);
    float lo = 1e30f, hi = -1e30f, worst = 0;
    std::vector<Vec3> base_ring;  // distinct points of the base: one per slice
    for (const Vec3& p : points) {
      const Vec3 d = sub(p, c.base);
      const float along = dot(d, axis);
      const float radius = length(sub(d, scaled(axis, along)));
      const float want = c.base_radius + (c.top_radius - c.base_radius) * along / c.length;
      lo = std::min(lo, along), hi = std::max(hi, along);
      worst = std::max(worst, std::fabs(radius - want));
      const bool known = std::any_of(base_ring.begin(), base_ring.end(),
                                     [&](const Vec3& q) { return length(sub(p, q)) < 1e-4f; });
      if (std::fabs(along) < kTol && !known) base_ring.push_back(p);
    }
    EXPECT_NEAR(lo, 0, kTol) << "does not start at its base";
    EXPECT_NEAR(hi, c.length, kTol) << "not " << c.length << " long along its direction";
    EXPECT_LT(worst, kTol) << "a point lies off the taper from " << c.base_radius << " to "
                           << c.top_radius << " about its axis";
    EXPECT_EQ(int(base_ring.size()), c.slices) << "slices (points round the base)";
  }
}

// ---- The teapot's normals --------------------------------------------------------------

TEST_F(Drawn, TheTeapotsNormalsFaceOutOfThePot) {
  // Lit by a white light from +z alone, the foremost point of the pot's body (its side facing
  // +z) is bright when its normal faces out of the pot and dark when it faces in; lit from -z,
  // the other way round. Colour tracking makes the grey the material, as in the views.
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);  // the teapot is scaled down; its normals must keep unit length
  for (int i = 1; i < 8; ++i) glDisable(GL_LIGHT0 + i);
  glEnable(GL_LIGHT0);
  const GLfloat none[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
  glLightfv(GL_LIGHT0, GL_AMBIENT, none);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_SPECULAR, none);
  wireframe = 0;

  // Where the foremost vertex is, from the geometry alone.
  glLoadIdentity();
  const std::vector<Vec3> points = vertices_of(capture([] {
                                     glPushMatrix();
                                     teapot();
                                     glPopMatrix();
                                   }).all());
  ASSERT_FALSE(points.empty());
  const size_t front = size_t(std::max_element(points.begin(), points.end(), [](const Vec3& a, const Vec3& b) {
                                 return a.z < b.z;
                               }) - points.begin());

  // Its colour under each light, from a feedback with colours of the same draw.
  auto lit_grey = [&](float from_z) {
    const GLfloat direction[4] = {0, 0, from_z, 0};
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    const std::vector<GLfloat> buffer = raw_feedback(GL_3D_COLOR, [] {
      glPushMatrix();
      teapot();
      glPopMatrix();
    });
    const GLint n = GLint(buffer.size());
    size_t vertex = 0;
    for (GLint i = 0; i < n;) {
      const GLint token = GLint(buffer[i++]);
      int count = token == GL_POLYGON_TOKEN ? int(buffer[i++]) : 1;
      for (int k = 0; k < count; ++k, i += 7, ++vertex)
        if (vertex == front) return buffer[i + 3];
    }
    ADD_FAILURE() << "the foremost vertex was not drawn again";
    return -1.0f;
  };
  // Facing the light straight on, grey 0.5 at full strength; a normal facing away gets nothing.
  EXPECT_GT(lit_grey(1), 0.4f) << "lit from +z, the front of the pot is dark: its normal faces in";
  EXPECT_LT(lit_grey(-1), 0.05f) << "lit from -z, the front of the pot is lit: its normal faces in";
}

}  // namespace
