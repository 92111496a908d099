// isolation_offscreen.cpp - every test of gl_tests begins with the offscreen context as it was
// made (isolation.h). All of them draw in the one context of the process (gl_context.h), so
// without this the next test would inherit what a test set: the viewer's lights and switches
// (view_gl_state), the matrices a frame leaves, the snapshot tool's framebuffer unbound after
// render_view_offscreen, a feedback mode that a failing test never left, the draw style a
// wireframe frame gave the quadrics.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <string>

#include "scene/handles.h"
#include "tests/gl/gl_context.h"
#include "tests/helpers/isolation.h"

namespace {

struct MatrixStack {
  GLenum mode;
  GLenum depth;
  const char* name;
};
const MatrixStack kMatrixStacks[] = {{GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, "model-view"},
                                     {GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, "projection"},
                                     {GL_TEXTURE, GL_TEXTURE_STACK_DEPTH, "texture"}};

GLint integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// A test fails for what it leaves behind that would change a later test's drawing; the state is
// put back all the same, so that the tests after it are not blamed too.
class GlStateAround : public IsolatedPart {
 public:
  GlStateAround() : IsolatedPart(kGlState) {}

  // Made before the first test, so that what every test starts from is the new context's state.
  void take() override { framebuffer_ = offscreen_test_framebuffer(); }

  void begin_test() override {
    // Every routine sets its quadric's style before it draws, but a test that counts what a
    // quadric draws reads the style as it stands (GLU keeps it, and has no call to read it).
    for (GLUquadricObj* q : {quadric, t})
      if (q) gluQuadricDrawStyle(q, GLU_FILL);
    if (!current()) return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  }

  void end_test() override {
    if (!current()) return;
    if (integer(GL_RENDER_MODE) != GL_RENDER) {
      ADD_FAILURE() << "the test left GL in render mode 0x" << std::hex << integer(GL_RENDER_MODE);
      glRenderMode(GL_RENDER);
    }
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
      ADD_FAILURE() << "the test left GL error 0x" << std::hex << error;
    for (const MatrixStack& stack : kMatrixStacks) {
      glMatrixMode(stack.mode);
      if (integer(stack.depth) != 1) ADD_FAILURE() << "the test left the " << stack.name << " stack pushed";
      while (integer(stack.depth) > 1) glPopMatrix();
      glLoadIdentity();
    }
    pop_to_ours(GL_CLIENT_ATTRIB_STACK_DEPTH, glPopClientAttrib, "client attribute");
    pop_to_ours(GL_ATTRIB_STACK_DEPTH, glPopAttrib, "attribute");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "putting the GL state back";
  }

 private:
  // The context current and the tests' framebuffer bound: the draw and read buffers the
  // attribute stack holds are those of this framebuffer, and GL refuses them for another.
  bool current() {
    if (framebuffer_ == 0) return false;
    ensure_gl_context();
    return true;
  }

  // Pops what the test left pushed, then the state begin_test pushed.
  static void pop_to_ours(GLenum depth, void (*pop)(), const char* name) {
    if (integer(depth) > 1) ADD_FAILURE() << "the test left the " << name << " stack pushed";
    if (integer(depth) < 1) ADD_FAILURE() << "the test popped the " << name << " stack below its start";
    while (integer(depth) > 0) pop();
  }

  GLuint framebuffer_ = 0;
};

const bool added = Isolation::add(new GlStateAround());

}  // namespace
