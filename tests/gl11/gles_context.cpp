// gles_context.cpp - the surfaceless EGL contexts (OpenGL ES 3, and Mesa's desktop OpenGL as
// the reference) and the framebuffers.
#include "tests/gl11/gles_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

namespace gles_test {

namespace {

struct Made {
  EGLenum api = EGL_OPENGL_ES_API;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  std::string failure;
};

// A context of api on Mesa's surfaceless display, with no surface: framebuffers alone.
Made make_context(EGLenum api, const EGLint* attributes, const char* refused) {
  Made m;
  m.api = api;
  auto get_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (get_display) m.display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (m.display == EGL_NO_DISPLAY || !eglInitialize(m.display, &major, &minor)) {
    m.failure = "EGL has no surfaceless display (Debian: libegl-mesa0)";
  } else if (!eglBindAPI(api)) {
    m.failure = refused;
  } else {
    m.context = eglCreateContext(m.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (m.context == EGL_NO_CONTEXT) m.failure = refused;
  }
  return m;
}

bool make_current(const Made& m, std::string& error) {
  if (m.context == EGL_NO_CONTEXT) {
    error = m.failure;
    return false;
  }
  // The current context is kept per client API: the API bound first, so the two take turns.
  if (!eglBindAPI(m.api)) {
    error = m.failure;
    return false;
  }
  if (eglGetCurrentContext() == m.context) return true;
  if (!eglMakeCurrent(m.display, EGL_NO_SURFACE, EGL_NO_SURFACE, m.context)) {
    error = "EGL could not make its context current";
    return false;
  }
  // Mesa marks a context made current with no surface with an error of its framebuffer: not
  // the test's, so it is read away here.
  while (glGetError() != GL_NO_ERROR) {
  }
  return true;
}

}  // namespace

bool use_context(std::string& error) {
  static const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  static const Made made = make_context(EGL_OPENGL_ES_API, attributes, "EGL gave no OpenGL ES 3.0 context");
  return make_current(made, error);
}

bool use_mesa_context(std::string& error) {
  static const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                      EGL_NONE};
  static const Made made = make_context(EGL_OPENGL_API, attributes, "EGL gave no OpenGL compatibility context");
  return make_current(made, error);
}

namespace {
// GLES's switches, each with its value in a new context (GL_DITHER alone starts on).
struct Switch {
  GLenum cap;
  bool on;
};
const Switch kSwitchTable[] = {{GL_DEPTH_TEST, false},         {GL_CULL_FACE, false},    {GL_BLEND, false},
                               {GL_POLYGON_OFFSET_FILL, false}, {GL_SCISSOR_TEST, false}, {GL_STENCIL_TEST, false},
                               {GL_DITHER, true},               {GL_SAMPLE_ALPHA_TO_COVERAGE, false},
                               {GL_SAMPLE_COVERAGE, false},     {GL_RASTERIZER_DISCARD, false}};
static_assert(sizeof kSwitchTable / sizeof kSwitchTable[0] == SharedGlesState::kSwitches, "a value for each switch");
}  // namespace

SharedGlesState SharedGlesState::new_context() {
  SharedGlesState s{};
  for (int i = 0; i < kSwitches; ++i) s.on[i] = kSwitchTable[i].on;
  s.depth_func = GL_LESS;
  s.cull_face = GL_BACK;
  s.front_face = GL_CCW;
  s.depth_mask = GL_TRUE;
  s.clear_depth = 1;
  s.line_width = 1;
  return s;
}

SharedGlesState SharedGlesState::read() {
  SharedGlesState s{};
  for (int i = 0; i < kSwitches; ++i) s.on[i] = glIsEnabled(kSwitchTable[i].cap);
  glGetIntegerv(GL_DEPTH_FUNC, &s.depth_func);
  glGetIntegerv(GL_CULL_FACE_MODE, &s.cull_face);
  glGetIntegerv(GL_FRONT_FACE, &s.front_face);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depth_mask);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear_color);
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &s.clear_depth);
  glGetFloatv(GL_LINE_WIDTH, &s.line_width);
  return s;
}

void SharedGlesState::write() const {
  for (int i = 0; i < kSwitches; ++i) (on[i] ? glEnable : glDisable)(kSwitchTable[i].cap);
  glDepthFunc(static_cast<GLenum>(depth_func));
  glCullFace(static_cast<GLenum>(cull_face));
  glFrontFace(static_cast<GLenum>(front_face));
  glDepthMask(depth_mask);
  glClearColor(clear_color[0], clear_color[1], clear_color[2], clear_color[3]);
  glClearDepthf(clear_depth);
  glLineWidth(line_width);
}

Target::Target(int width, int height) : width_(width), height_(height) {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(2, buffers_);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
  complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glViewport(0, 0, width, height);
}

Target::~Target() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(2, buffers_);
  glDeleteFramebuffers(1, &framebuffer_);
}

std::vector<unsigned char> Target::rgb() const {
  std::vector<unsigned char> rgba(static_cast<size_t>(width_) * height_ * 4), out;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  out.reserve(static_cast<size_t>(width_) * height_ * 3);
  for (int y = height_ - 1; y >= 0; --y)
    for (int x = 0; x < width_; ++x)
      for (int k = 0; k < 3; ++k) out.push_back(rgba[(static_cast<size_t>(y) * width_ + x) * 4 + k]);
  return out;
}

std::vector<unsigned char> Target::pixel(int x, int y) const {
  std::vector<unsigned char> p(4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return p;
}

}  // namespace gles_test
