// attributes_test.cpp - glPushAttrib/glPopAttrib in the layer, as the outline's highlight uses
// them round its lit pieces: each group brings back what it holds and only that, GLES's own
// state (depth function and mask, blending) as well as the layer's; the stack's limits and the
// groups the layer does not keep are GL's errors.
#include <GL/gl.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <string>

#include "gl11/gl11.h"
#include "tests/gl11/gles_context.h"

namespace {

struct Fresh {
  Gl11Context* ctx = gl11_create_context();
  Fresh() {
    std::string error;
    EXPECT_TRUE(gles_test::use_context(error)) << error;
    gl11_make_current(ctx);
  }
  ~Fresh() {
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    gl11_destroy_context(ctx);
  }
};

float current_red() {
  float c[4];
  gl11_get_floatv(GL_CURRENT_COLOR, c);
  return c[0];
}

int depth_func() {
  int f = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &f);
  return f;
}

TEST(Gl11Attributes, EachGroupBringsBackWhatItHoldsAndOnlyThat) {
  Fresh fresh;
  struct Case {
    const char* what;
    unsigned mask;
    bool colour, lighting, depth, blend;  // which of the four come back
  };
  const Case cases[] = {
      {"the highlight's groups", GL_ENABLE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT |
                                     GL_LIGHTING_BIT, true, true, true, true},
      {"the current colour alone", GL_CURRENT_BIT, true, false, false, false},
      {"the switches", GL_ENABLE_BIT, false, true, false, true},
      {"the depth buffer's", GL_DEPTH_BUFFER_BIT, false, false, true, false},
      {"the colour buffer's", GL_COLOR_BUFFER_BIT, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gl11_color3f(0.25f, 0, 0);
    gl11_enable(GL_LIGHTING);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    gl11_push_attrib(c.mask);
    gl11_color3f(0.75f, 0, 0);
    gl11_disable(GL_LIGHTING);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    gl11_pop_attrib();
    EXPECT_EQ(current_red(), c.colour ? 0.25f : 0.75f);
    EXPECT_EQ(gl11_is_enabled(GL_LIGHTING), c.lighting ? 1 : 0);
    EXPECT_EQ(depth_func(), c.depth ? GL_LESS : GL_LEQUAL);
    EXPECT_EQ(glIsEnabled(GL_BLEND), c.blend ? GL_FALSE : GL_TRUE);
    EXPECT_EQ(gl11_get_error(), 0u);
  }
}

TEST(Gl11Attributes, LimitsAndGroupsNotKeptAreErrors) {
  Fresh fresh;
  gl11_pop_attrib();
  EXPECT_EQ(gl11_get_error(), static_cast<unsigned>(GL_STACK_UNDERFLOW));
  gl11_push_attrib(GL_TEXTURE_BIT);
  EXPECT_EQ(gl11_get_error(), static_cast<unsigned>(GL_INVALID_ENUM)) << "a group it would not bring back";
  for (int i = 0; i < 16; ++i) gl11_push_attrib(GL_CURRENT_BIT);
  EXPECT_EQ(gl11_get_error(), 0u) << "16 deep is GL's least";
  gl11_push_attrib(GL_CURRENT_BIT);
  EXPECT_EQ(gl11_get_error(), static_cast<unsigned>(GL_STACK_OVERFLOW));
  for (int i = 0; i < 16; ++i) gl11_pop_attrib();
  EXPECT_EQ(gl11_get_error(), 0u);
}

}  // namespace
