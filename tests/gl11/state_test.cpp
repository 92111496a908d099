// state_test.cpp - the layer's state as the routines and the snapshot path read it back: the
// matrix stacks and their errors, contexts kept apart as GL keeps each window's, the
// errors of calls GL refuses, and the evaluator drawing only while its map is switched on.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gl11/enums.h"
#include "gl11/gl11.h"
#include "tests/gl11/gles_context.h"

namespace {

struct FreshContext {
  Gl11Context* ctx = gl11_create_context();
  FreshContext() {
    std::string error;
    EXPECT_TRUE(gles_test::use_context(error)) << error;
    gl11_make_current(ctx);
  }
  ~FreshContext() { gl11_destroy_context(ctx); }
};

std::vector<float> modelview() {
  std::vector<float> m(16);
  gl11_get_floatv(gl11::kModelviewMatrix, m.data());
  return m;
}

TEST(Gl11State, StacksPushPopAndKeepModesApart) {
  FreshContext fresh;
  gl11_translatef(1, 2, 3);
  gl11_push_matrix();
  gl11_scalef(2, 2, 2);
  EXPECT_EQ(modelview()[0], 2);
  gl11_matrix_mode(gl11::kProjectionMode);
  gl11_ortho(-1, 1, -1, 1, -1, 1);
  gl11_matrix_mode(gl11::kModelviewMode);
  gl11_pop_matrix();
  const std::vector<float> m = modelview();
  EXPECT_EQ(m[0], 1);
  EXPECT_EQ(m[12], 1);
  EXPECT_EQ(m[13], 2);
  EXPECT_EQ(m[14], 3);
  std::vector<float> p(16);
  gl11_get_floatv(gl11::kProjectionMatrix, p.data());
  EXPECT_EQ(p[10], -1);  // the ortho went to the projection, not the model-view
  int mode = 0;
  gl11_get_integerv(gl11::kMatrixMode, &mode);
  EXPECT_EQ(mode, static_cast<int>(gl11::kModelviewMode));
  EXPECT_EQ(gl11_get_error(), 0u);
}

TEST(Gl11State, StackLimitsAreGlErrorsAndLeaveTheMatrix) {
  FreshContext fresh;
  gl11_pop_matrix();  // only the one matrix
  EXPECT_EQ(gl11_get_error(), gl11::kStackUnderflow);
  EXPECT_EQ(gl11_get_error(), 0u);  // read once, then cleared
  gl11_translatef(5, 0, 0);
  for (int i = 1; i < 32; ++i) gl11_push_matrix();
  EXPECT_EQ(gl11_get_error(), 0u);  // 32 deep is allowed
  gl11_push_matrix();
  EXPECT_EQ(gl11_get_error(), gl11::kStackOverflow);
  EXPECT_EQ(modelview()[12], 5);
}

TEST(Gl11State, RefusedCallsSetGlsErrorAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void()> call;
    unsigned error;
  };
  const float p[4] = {1, 1, 1, 1};
  const float points[48] = {};
  const Case cases[] = {
      {"matrix mode of texture", [] { gl11_matrix_mode(0x1702); }, gl11::kInvalidEnum},
      {"light 8", [&] { gl11_lightfv(gl11::kLight0 + 8, gl11::kDiffuse, p); }, gl11::kInvalidEnum},
      {"spot cutoff 100", [] { gl11_lightf(gl11::kLight0, gl11::kSpotCutoff, 100); }, gl11::kInvalidValue},
      {"negative attenuation", [] { gl11_lightf(gl11::kLight0, gl11::kLinearAttenuation, -1); }, gl11::kInvalidValue},
      {"shininess 129", [] { gl11_materialf(gl11::kFront, gl11::kShininess, 129); }, gl11::kInvalidValue},
      {"material of no face", [&] { gl11_materialfv(0x0406, gl11::kDiffuse, p); }, gl11::kInvalidEnum},
      {"shade model", [] { gl11_shade_model(gl11::kFill); }, gl11::kInvalidEnum},
      {"empty ortho", [] { gl11_ortho(1, 1, -1, 1, -1, 1); }, gl11::kInvalidValue},
      {"map of order 9", [&] { gl11_map2f(gl11::kMap2Vertex3, 0, 1, 3, 9, 0, 1, 27, 1, points); }, gl11::kInvalidValue},
      {"map of colours", [&] { gl11_map2f(0x0DB0, 0, 1, 3, 4, 0, 1, 12, 4, points); }, gl11::kInvalidEnum},
      {"empty grid", [] { gl11_map_grid2f(0, 0, 1, 8, 0, 1); }, gl11::kInvalidValue},
      {"mesh of quads", [] { gl11_eval_mesh2(7, 0, 1, 0, 1); }, gl11::kInvalidEnum},
      {"double vertices", [&] { gl11_vertex_pointer(3, 0x140A, 0, points); }, gl11::kInvalidEnum},
      {"colour array", [] { gl11_enable_client_state(0x8076); }, gl11::kInvalidEnum},
      {"quads", [] { gl11_draw_arrays(7, 0, 4); }, gl11::kInvalidEnum},
  };
  for (const Case& c : cases) {
    FreshContext fresh;
    c.call();
    EXPECT_EQ(gl11_get_error(), c.error) << c.what;
    EXPECT_EQ(modelview()[0], 1) << c.what;
  }
}

// Each view window has a context of its own: one's matrices and lights are not another's.
TEST(Gl11State, ContextsKeepTheirOwnState) {
  FreshContext a;
  gl11_translatef(1, 0, 0);
  Gl11Context* b = gl11_create_context();
  gl11_make_current(b);
  EXPECT_EQ(modelview()[12], 0);
  gl11_translatef(0, 7, 0);
  gl11_make_current(a.ctx);
  EXPECT_EQ(modelview()[12], 1);
  EXPECT_EQ(modelview()[13], 0);
  gl11_make_current(b);
  EXPECT_EQ(modelview()[13], 7);
  gl11_destroy_context(b);
  EXPECT_EQ(gl11_current_context(), nullptr);
  gl11_make_current(a.ctx);
}

TEST(Gl11State, CurrentColourReadsBack) {
  FreshContext fresh;
  float c[4] = {};
  gl11_get_floatv(gl11::kCurrentColor, c);
  EXPECT_EQ(c[0], 1);  // GL starts white
  gl11_color3f(0.5f, 0.25f, 0.125f);
  gl11_get_floatv(gl11::kCurrentColor, c);
  EXPECT_EQ(c[0], 0.5f);
  EXPECT_EQ(c[1], 0.25f);
  EXPECT_EQ(c[2], 0.125f);
  EXPECT_EQ(c[3], 1);
}

// A flat patch over the whole viewport, unlit white on black: drawn only while
// GL_MAP2_VERTEX_3 is on, as GL evaluates nothing for a map that is off.
TEST(Gl11State, EvaluatorDrawsOnlyWhileItsMapIsOn) {
  FreshContext fresh;
  gles_test::Target target(8, 8);
  float flat[4][4][3];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      flat[row][col][0] = -1 + 2 * col / 3.0f;
      flat[row][col][1] = -1 + 2 * row / 3.0f;
      flat[row][col][2] = 0;
    }
  gl11_map2f(gl11::kMap2Vertex3, 0, 1, 3, 4, 0, 1, 12, 4, &flat[0][0][0]);
  gl11_map_grid2f(4, 0, 1, 4, 0, 1);
  for (bool on : {false, true}) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (on) gl11_enable(gl11::kMap2Vertex3);
    gl11_eval_mesh2(gl11::kFill, 0, 4, 0, 4);
    EXPECT_EQ(target.pixel(4, 4)[0], on ? 255 : 0) << (on ? "map on" : "map off");
  }
  EXPECT_EQ(gl11_get_error(), 0u);
}

}  // namespace
