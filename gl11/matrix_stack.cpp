// matrix_stack.cpp - the model-view and projection stacks: GL 1.1's matrix calls on the current
// context's current stack, with GL's overflow and underflow errors.
#include <algorithm>

#include "gl11/gl11.h"
#include "gl11/state.h"

namespace {

// Replaces the current matrix with what op makes of it.
template <typename Op>
void apply(Op op) {
  gl11::Mat4& m = gl11::current().top();
  m = op(m);
}

}  // namespace

void gl11_matrix_mode(unsigned mode) {
  Gl11Context& c = gl11::current();
  if (mode != gl11::kModelviewMode && mode != gl11::kProjectionMode) return c.fail(gl11::kInvalidEnum);
  c.matrix_mode = mode;
}

void gl11_load_identity() { gl11::current().top() = gl11::identity(); }

void gl11_load_matrixf(const float* m) { std::copy(m, m + 16, gl11::current().top().begin()); }

void gl11_mult_matrixf(const float* m) {
  gl11::Mat4 b;
  std::copy(m, m + 16, b.begin());
  apply([&](const gl11::Mat4& a) { return gl11::multiply(a, b); });
}

void gl11_push_matrix() {
  Gl11Context& c = gl11::current();
  std::vector<gl11::Mat4>& s = c.stack();
  if (s.size() >= gl11::kStackDepth) return c.fail(gl11::kStackOverflow);
  s.push_back(s.back());
}

void gl11_pop_matrix() {
  Gl11Context& c = gl11::current();
  std::vector<gl11::Mat4>& s = c.stack();
  if (s.size() <= 1) return c.fail(gl11::kStackUnderflow);
  s.pop_back();
}

void gl11_translatef(float x, float y, float z) {
  apply([&](const gl11::Mat4& m) { return gl11::translated(m, x, y, z); });
}

// Mesa rounds the double-precision call's arguments and translates in single precision.
void gl11_translated(double x, double y, double z) {
  gl11_translatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void gl11_rotatef(float angle, float x, float y, float z) {
  apply([&](const gl11::Mat4& m) { return gl11::rotated(m, angle, x, y, z); });
}

void gl11_scalef(float x, float y, float z) {
  apply([&](const gl11::Mat4& m) { return gl11::scaled(m, x, y, z); });
}

void gl11_ortho(double left, double right, double bottom, double top, double near_plane, double far_plane) {
  if (left == right || bottom == top || near_plane == far_plane) return gl11::current().fail(gl11::kInvalidValue);
  apply([&](const gl11::Mat4& m) { return gl11::ortho(m, left, right, bottom, top, near_plane, far_plane); });
}

void glu11_look_at(double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy,
                   double uz) {
  apply([&](const gl11::Mat4& m) { return gl11::look_at(m, ex, ey, ez, cx, cy, cz, ux, uy, uz); });
}
