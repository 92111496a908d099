// glut_solids_gl_test.cpp - the solids drawn without GLUT must be GLUT's own, to the bit: what
// GL reports in feedback mode (every primitive, every vertex in window coordinates and its lit
// colour, so normals count too) is compared with freeglut's for the sizes and counts the scene
// uses and some it does not; and the pixels and depths both leave in the window, byte for byte,
// at the scene's sizes and the panel's limits, lit as the views light them. Needs a GLUT window,
// so it runs on the X display.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "objects/glut_solids.h"
#include "render/render.h"
#include "tests/gl/feedback.h"
#include "tests/gl/window/gl_window.h"

namespace {

struct Case {
  const char* name;
  std::function<void()> ours, glut;
};

// Lit from an angle, seen askew, so that every face and normal shows in the colours.
void set_up_view() {
  glViewport(0, 0, 400, 400);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-2, 2, -2, 2, -10, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLfloat light[4] = {1, 2, 3, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  glRotatef(33, 1, 0.5f, 0.2f);
}

TEST(GlutSolids, DrawWhatFreeglutDraws) {
  using namespace glut_solids;
  const Case cases[] = {
      {"solid cube 1", [] { solid_cube(1); }, [] { glutSolidCube(1); }},
      {"solid cube 0.3", [] { solid_cube(0.3); }, [] { glutSolidCube(0.3); }},
      {"wire cube 1", [] { wire_cube(1); }, [] { glutWireCube(1); }},
      {"wire cube 2.5", [] { wire_cube(2.5); }, [] { glutWireCube(2.5); }},
      {"solid sphere 0.2 10x10", [] { solid_sphere(0.2, 10, 10); }, [] { glutSolidSphere(0.2, 10, 10); }},
      {"solid sphere 1.5 20x20", [] { solid_sphere(1.5, 20, 20); }, [] { glutSolidSphere(1.5, 20, 20); }},
      {"solid sphere 1 7x3", [] { solid_sphere(1, 7, 3); }, [] { glutSolidSphere(1, 7, 3); }},
      {"wire sphere 1.5 20x20", [] { wire_sphere(1.5, 20, 20); }, [] { glutWireSphere(1.5, 20, 20); }},
      {"wire sphere 0.7 5x2", [] { wire_sphere(0.7, 5, 2); }, [] { glutWireSphere(0.7, 5, 2); }},
      {"solid torus 0.06 0.12 10x10", [] { solid_torus(0.06, 0.12, 10, 10); },
       [] { glutSolidTorus(0.06, 0.12, 10, 10); }},
      {"solid torus 0.3 1 6x13", [] { solid_torus(0.3, 1, 6, 13); }, [] { glutSolidTorus(0.3, 1, 6, 13); }},
      {"wire torus 0.3 1 10x10", [] { wire_torus(0.3, 1, 10, 10); }, [] { glutWireTorus(0.3, 1, 10, 10); }},
      {"wire torus 0.2 0.9 5x8", [] { wire_torus(0.2, 0.9, 5, 8); }, [] { glutWireTorus(0.2, 0.9, 5, 8); }},
  };
  ensure_gl_window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_up_view();
    // Everything GL reports, raw: tokens, window coordinates and lit colours.
    const std::vector<GLfloat> want = raw_feedback(GL_3D_COLOR, c.glut);
    const std::vector<GLfloat> got = raw_feedback(GL_3D_COLOR, c.ours);
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(got.size(), want.size());
    size_t first = 0;
    while (first < got.size() && got[first] == want[first]) ++first;
    EXPECT_EQ(first, got.size()) << "first difference at value " << first << ": " << got[first] << " for "
                                 << want[first];
  }
}

// What a draw leaves in the window: every pixel's colour and depth, as GL reads them back.
struct Pixels {
  std::vector<std::uint8_t> colour;
  std::vector<GLuint> depth;
};

// The window cleared, draw run under view (ortho volume of half-size `half`, turned askew,
// stretched by `stretch` as the slab and the bench stretch the unit cube), and read back.
Pixels drawn_pixels(const std::function<void()>& draw, float half, const GLfloat stretch[3]) {
  glViewport(0, 0, 400, 400);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-half, half, -half, half, -4 * half, 4 * half);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The sun from above and the lamp close by, both positional, as a frame gives them.
  const GLfloat sun[4] = {2 * half, 3 * half, 2 * half, 1}, lamp[4] = {-half, half / 2, half, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, sun);
  glLightfv(GL_LIGHT1, GL_POSITION, lamp);
  glClearColor(0.2f, 0.3f, 0.9f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glRotatef(33, 1, 0.5f, 0.2f);
  glScalef(stretch[0], stretch[1], stretch[2]);
  glColor3f(0.4f, 0.2f, 0.1f);
  draw();
  glFinish();
  Pixels p{std::vector<std::uint8_t>(400 * 400 * 4), std::vector<GLuint>(400 * 400)};
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 400, 400, GL_RGBA, GL_UNSIGNED_BYTE, p.colour.data());
  glReadPixels(0, 0, 400, 400, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, p.depth.data());
  return p;
}

// How many of the pixels differ in colour or depth.
size_t differing(const Pixels& a, const Pixels& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.depth.size(); ++i)
    if (a.depth[i] != b.depth[i] ||
        !std::equal(a.colour.begin() + 4 * i, a.colour.begin() + 4 * i + 4, b.colour.begin() + 4 * i))
      ++n;
  return n;
}

// The solids the scene draws, with the sizes the panel's limits allow: the lamp's bulb (Light
// Width / 2: 0.025 to 0.75), the sun (Sun Width / 2: 0.5 to 7.5), the crown (Leaves Width / 2:
// 0.25 to 2.5) and its sprouts (Leaves Width / 8), the posts' caps, the chain's links, and the
// unit cube stretched into the slab, the seat and the legs.
TEST(GlutSolids, LeaveFreeglutsPixelsAndDepths) {
  using namespace glut_solids;
  struct PixelCase {
    const char* name;
    float half;  // the view's half-size, so that the solid fills most of the window
    GLfloat stretch[3];
    std::function<void(bool)> ours, glut;
  };
  auto sphere = [](double r, int n) {
    return PixelCase{"", static_cast<float>(1.2 * r), {1, 1, 1},
                     [=](bool wire) { wire ? wire_sphere(r, n, n) : solid_sphere(r, n, n); },
                     [=](bool wire) { wire ? glutWireSphere(r, n, n) : glutSolidSphere(r, n, n); }};
  };
  auto cube = [](GLfloat x, GLfloat y, GLfloat z) {
    return PixelCase{"", 0.9f * std::max({x, y, z}), {x, y, z},
                     [](bool wire) { wire ? wire_cube(1) : solid_cube(1); },
                     [](bool wire) { wire ? glutWireCube(1) : glutSolidCube(1); }};
  };
  auto torus = [](double tube, double ring) {
    return PixelCase{"", static_cast<float>(1.2 * (tube + ring)), {1, 1, 1},
                     [=](bool wire) { wire ? wire_torus(tube, ring, 10, 10) : solid_torus(tube, ring, 10, 10); },
                     [=](bool wire) { wire ? glutWireTorus(tube, ring, 10, 10) : glutSolidTorus(tube, ring, 10, 10); }};
  };
  std::vector<std::pair<const char*, PixelCase>> cases = {
      {"bulb 0.025", sphere(0.025, 20)}, {"bulb 0.35", sphere(0.35, 20)},   {"bulb 0.75", sphere(0.75, 20)},
      {"sun 0.5", sphere(0.5, 20)},      {"sun 2.5", sphere(2.5, 20)},      {"sun 7.5", sphere(7.5, 20)},
      {"crown 0.25", sphere(0.25, 20)},  {"crown 1.5", sphere(1.5, 20)},    {"crown 2.5", sphere(2.5, 20)},
      {"sprout 0.0625", sphere(0.0625, 10)}, {"sprout 0.625", sphere(0.625, 10)},
      {"post cap 0.2", sphere(0.2, 10)}, {"chain link", torus(0.06, 0.12)},
      {"slab", cube(13, 1, 13)},         {"seat", cube(3.5f, 0.3f, 1.5f)},  {"backrest", cube(3.5f, 1.2f, 0.3f)},
      {"leg", cube(0.2f, 1, 0.2f)},      {"unit cube", cube(1, 1, 1)},
  };
  ensure_gl_window();
  view_gl_state();  // the views' lights, material and switches
  for (auto& [name, c] : cases)
    for (bool wire : {false, true}) {
      SCOPED_TRACE(std::string(name) + (wire ? " wire" : " solid"));
      const Pixels want = drawn_pixels([&] { c.glut(wire); }, c.half, c.stretch);
      const Pixels got = drawn_pixels([&] { c.ours(wire); }, c.half, c.stretch);
      const Pixels empty = drawn_pixels([] {}, c.half, c.stretch);
      ASSERT_GT(differing(want, empty), 0u) << "freeglut drew nothing to compare with";
      EXPECT_EQ(differing(got, want), 0u) << "pixels differ from freeglut's";
    }
  // Whatever these cases draw, the next GL test in this window starts from GL's own state.
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace
