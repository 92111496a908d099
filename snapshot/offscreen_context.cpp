// offscreen_context.cpp - the surfaceless EGL context and the windowless start-up.
#include "snapshot/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

#include "base/text.h"
#include "objects/graph.h"
#include "options/scene_options.h"
#include "render/render.h"
#include "scene/handles.h"

namespace {

// Creates a single EGL context that draws without a window or surface, and runs the viewer's
// start-up inside it. The context is made on first request and its result, good or bad, is kept
// for the life of the process. Setup stops at the first step that fails and records the reason,
// which callers receive through their error string.
struct Context {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  std::string error;  // why there is none, when there is none
};

// Call this straight after the EGL call that failed: eglGetError reports only the latest call on
// this thread and then resets itself.
std::string egl_error(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " (EGL error " + code + ")";
}

// Mesa's surfaceless platform renders into framebuffer objects alone: no display server, no
// device files for a software driver. The context is desktop OpenGL with the compatibility
// profile, since the scene draws with the fixed-function pipeline and evaluators.
Context create_context() {
  Context c;
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!has_word(client, "EGL_MESA_platform_surfaceless")) {
    c.error = "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless; Debian: libegl-mesa0)";
    return c;
  }
  auto get_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (get_display) c.display = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (c.display == EGL_NO_DISPLAY || !eglInitialize(c.display, &major, &minor)) {
    c.error = egl_error("EGL could not open its surfaceless display");
    return c;
  }
  // The first extension allows EGL_NO_CONFIG_KHR at creation, the second allows EGL_NO_SURFACE
  // when the context is made current.
  if (!has_word(eglQueryString(c.display, EGL_EXTENSIONS), "EGL_KHR_no_config_context") ||
      !has_word(eglQueryString(c.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    c.error = "EGL cannot make a context without a surface here";
    return c;
  }
  // Must come before eglCreateContext, which otherwise makes an OpenGL ES context, EGL's default
  // API.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    c.error = egl_error("EGL offers no desktop OpenGL");
    return c;
  }
  const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                               EGL_NONE};
  c.context = eglCreateContext(c.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (c.context == EGL_NO_CONTEXT) c.error = egl_error("EGL gave no OpenGL compatibility context");
  return c;
}

// The static runs create_context once; a failure is kept too, so later calls report the same
// reason without trying again.
const Context& offscreen() {
  static const Context c = create_context();
  return c;
}

}  // namespace

bool use_offscreen_context(std::string& error) {
  const Context& c = offscreen();
  if (c.context == EGL_NO_CONTEXT) {
    error = "cannot render offscreen: " + c.error;
    return false;
  }
  // Views call this before each frame, so an already current context returns early.
  if (eglGetCurrentContext() == c.context) return true;
  if (!eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.context)) {
    error = "cannot render offscreen: " + egl_error("EGL could not make its context current");
    return false;
  }
  return true;
}

void* offscreen_proc_address(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

bool start_up_offscreen(std::string& error) {
  quadric = gluNewQuadric();
  if (!use_offscreen_context(error)) return false;
  myinit();
  view_gl_state();
  // No panel: the scene its building leaves at the viewer's start-up, from the options' start
  // values.
  start_up_scene(scene_options()).apply();
  return true;
}
