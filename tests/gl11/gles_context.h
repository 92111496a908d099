// gles_context.h - an OpenGL ES 3 context for the OpenGL 1.1 layer's tests: Mesa's surfaceless
// EGL platform (no display, no window, as teaparty-snapshot's desktop context), and a
// framebuffer of colour (RGBA8) and depth (24 bits) of any size, as a view window's buffers.
// No GL header here: the tests that include it also include the routines' desktop ones.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gles_test {

// Makes the process's one GLES 3 context current, creating it on first use; false, with why,
// where EGL offers none.
bool use_context(std::string& error);
// Makes the process's one desktop OpenGL context (compatibility profile: Mesa's own fixed
// pipeline, the reference the layer is held to) current, creating it on first use.
bool use_mesa_context(std::string& error);

// The GLES state a new context starts with, for as long as it lives; the state before is put
// back when it ends. The layer keeps its own state per layer context, but the switches and
// settings GLES shares with GL 1.1 (the depth test, face culling, the depth function, the clear
// colour) it passes through to the one GLES context every layer context draws in: a test of a
// fresh layer context would otherwise draw with what the scenes' context set (view_gl_state's
// depth test among them), and the scenes would go on with what the test left.
class FreshGlesState {
 public:
  // Makes the process's GLES context current first (use_context).
  FreshGlesState();
  ~FreshGlesState();
  FreshGlesState(const FreshGlesState&) = delete;
  FreshGlesState& operator=(const FreshGlesState&) = delete;

 private:
  struct Settings;
  static Settings read();
  static void write(const Settings& settings);
  static const Settings kNewContext;
  std::unique_ptr<Settings> before_;
};

// A width x height framebuffer, bound (with its viewport) while it lives.
class Target {
 public:
  Target(int width, int height);
  ~Target();
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  bool complete() const { return complete_; }
  // The pixels as RGB, rows top to bottom (as the reference pictures hold them).
  std::vector<unsigned char> rgb() const;
  // One pixel's RGBA, (0, 0) at the bottom left as GL counts.
  std::vector<unsigned char> pixel(int x, int y) const;

 private:
  int width_, height_;
  unsigned framebuffer_ = 0, buffers_[2] = {0, 0};
  bool complete_ = false;
};

}  // namespace gles_test
