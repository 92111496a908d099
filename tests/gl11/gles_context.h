// gles_context.h - an OpenGL ES 3 context for the OpenGL 1.1 layer's tests: Mesa's surfaceless
// EGL platform (no display, no window, as teaparty-snapshot's desktop context), and a
// framebuffer of colour (RGBA8) and depth (24 bits) of any size, as a view window's buffers.
// No GL header here: the tests that include it also include the routines' desktop ones.
#pragma once

#include <string>
#include <vector>

namespace gles_test {

// Makes the process's one GLES 3 context current, creating it on first use; false, with why,
// where EGL offers none.
bool use_context(std::string& error);
// Makes the process's one desktop OpenGL context (compatibility profile: Mesa's own fixed
// pipeline, the reference the layer is held to) current, creating it on first use.
bool use_mesa_context(std::string& error);

// The switches and settings GLES shares with GL 1.1 (the depth test, face culling, the depth
// function, the clear colour, ...). The layer keeps its own state per layer context but passes
// these through to the one GLES context every layer context draws in, so they are the process's,
// not a layer context's: each test begins with them as a new context has them
// (gles_isolation.cpp), and the scenes' context keeps its own and gives them back before each
// picture (layer_start.h).
struct SharedGlesState {
  static constexpr int kSwitches = 10;
  bool on[kSwitches];
  int depth_func, cull_face, front_face;
  unsigned char depth_mask;
  float clear_color[4], clear_depth, line_width;

  static SharedGlesState new_context();
  static SharedGlesState read();  // of the current GLES context
  void write() const;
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
