// windows_test.cpp - the view windows as start-up opens them: a depth buffer (without one,
// drawing order alone would decide what hides what), two buffers and RGB colour in each.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "scene/handles.h"

namespace {

TEST(ViewWindows, EachHasADepthBufferTwoBuffersAndRgbColour) {
  const char* const names[3] = {"Front", "Side", "Perspective"};
  for (int v = 0; v < 3; ++v) {
    SCOPED_TRACE(names[v]);
    glutSetWindow(window[v]);
    GLint depth_bits = 0, red_bits = 0;
    GLboolean double_buffered = GL_FALSE, rgba = GL_FALSE;
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    glGetIntegerv(GL_RED_BITS, &red_bits);
    glGetBooleanv(GL_DOUBLEBUFFER, &double_buffered);
    glGetBooleanv(GL_RGBA_MODE, &rgba);
    EXPECT_GE(depth_bits, 16) << "no depth buffer worth the name";
    EXPECT_TRUE(double_buffered);
    EXPECT_TRUE(rgba);
    EXPECT_GE(red_bits, 8);
    EXPECT_GT(glutGet(GLUT_WINDOW_DEPTH_SIZE), 0) << "GLUT opened the window without depth";
  }
}

}  // namespace
