// gl_context.h - a real GL context for the GL tests that need no window: the snapshot tool's
// offscreen context (surfaceless EGL, no display server), with a 400 x 400 framebuffer of
// colour and depth bound, as a view window's buffers are. Each GL test program runs in its
// own process and makes it once.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>

#include "snapshot/offscreen_context.h"

#include "tests/gl/gl_matrix.h"

// The context's own 400 x 400 framebuffer, made once; 0 where it could not be made.
inline GLuint offscreen_test_framebuffer() {
  static const GLuint framebuffer = [] {
    std::string error;
    if (!use_offscreen_context(error)) {
      ADD_FAILURE() << error;
      return GLuint(0);
    }
    auto proc = [](const char* name) { return offscreen_proc_address(name); };
    auto gen_framebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(proc("glGenFramebuffers"));
    auto bind_framebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(proc("glBindFramebuffer"));
    auto gen_renderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(proc("glGenRenderbuffers"));
    auto bind_renderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(proc("glBindRenderbuffer"));
    auto storage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(proc("glRenderbufferStorage"));
    auto attach = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(proc("glFramebufferRenderbuffer"));
    auto status = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(proc("glCheckFramebufferStatus"));
    GLuint made = 0, buffers[2] = {0, 0};
    gen_framebuffers(1, &made);
    bind_framebuffer(GL_FRAMEBUFFER, made);
    gen_renderbuffers(2, buffers);
    bind_renderbuffer(GL_RENDERBUFFER, buffers[0]);
    storage(GL_RENDERBUFFER, GL_RGBA8, 400, 400);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    bind_renderbuffer(GL_RENDERBUFFER, buffers[1]);
    storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 400, 400);
    attach(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    const bool complete = status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    EXPECT_TRUE(complete) << "no 400 x 400 framebuffer";
    return complete ? made : GLuint(0);
  }();
  return framebuffer;
}

// Makes the context current and its framebuffer bound; a test fails where there is none.
// Bound again on every call: a test that drew through the snapshot tool's own framebuffer
// (render_view_offscreen) leaves none bound, and the next test in the process would draw
// into nothing.
inline void ensure_gl_context() {
  const GLuint framebuffer = offscreen_test_framebuffer();
  ASSERT_NE(framebuffer, 0u) << "no offscreen GL context";
  static const auto bind_framebuffer =
      reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(offscreen_proc_address("glBindFramebuffer"));
  bind_framebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, 400, 400);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
}
