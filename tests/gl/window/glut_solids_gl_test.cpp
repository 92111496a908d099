// glut_solids_gl_test.cpp - the solids drawn without GLUT must be GLUT's own, to the bit: what
// GL reports in feedback mode (every primitive, every vertex in window coordinates and its lit
// colour, so normals count too) is compared with freeglut's for the sizes and counts the scene
// uses and some it does not. Needs a GLUT window, so it runs on the X display.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "objects/glut_solids.h"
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

}  // namespace
