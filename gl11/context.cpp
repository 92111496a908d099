// context.cpp - layer contexts, their errors and the state read back from them.
#include <GLES3/gl3.h>

#include <algorithm>

#include "gl11/gl11.h"
#include "gl11/pipeline.h"
#include "gl11/state.h"

namespace {

Gl11Context* current_context = nullptr;

}  // namespace

Gl11Context* gl11_create_context() {
  Gl11Context* ctx = new Gl11Context;
  // Light 0 alone starts white; the others start dark.
  ctx->lights[0].diffuse = ctx->lights[0].specular = {1, 1, 1, 1};
  return ctx;
}

void gl11_make_current(Gl11Context* ctx) { current_context = ctx; }
Gl11Context* gl11_current_context() { return current_context; }

void gl11_destroy_context(Gl11Context* ctx) {
  if (!ctx) return;
  gl11::release_objects(ctx->objects);
  if (current_context == ctx) current_context = nullptr;
  delete ctx;
}

namespace gl11 {

Gl11Context& current() {
  if (!current_context) current_context = gl11_create_context();
  return *current_context;
}

}  // namespace gl11

unsigned gl11_get_error() {
  Gl11Context& c = gl11::current();
  const unsigned e = c.error;
  c.error = 0;
  return e != 0 ? e : glGetError();
}

void gl11_get_floatv(unsigned pname, float* values) {
  Gl11Context& c = gl11::current();
  if (pname == gl11::kModelviewMatrix)
    std::copy(c.modelview.back().begin(), c.modelview.back().end(), values);
  else if (pname == gl11::kProjectionMatrix)
    std::copy(c.projection.back().begin(), c.projection.back().end(), values);
  else if (pname == gl11::kCurrentColor)
    std::copy(c.color.begin(), c.color.end(), values);
  else
    glGetFloatv(pname, values);
}

void gl11_get_integerv(unsigned pname, int* values) {
  if (pname == gl11::kMatrixMode)
    values[0] = static_cast<int>(gl11::current().matrix_mode);
  else
    glGetIntegerv(pname, values);
}
