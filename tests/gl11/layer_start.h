// layer_start.h - the viewer's start-up as teaparty-snapshot runs it (no window, no panel), with
// the scene's routines drawing through the OpenGL 1.1 layer in an OpenGL ES 3 context: once per
// process, the scene state as it then stands kept for each test to start from.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl11/gl11.h"
#include "options/scene_options.h"
#include "render/render.h"
#include "objects/graph.h"
#include "scene/handles.h"
#include "tests/gl11/gles_context.h"
#include "tests/helpers/scene_state.h"

namespace gl11_test {

// The layer context the scenes draw in, as the snapshot tool's one context.
// The start state; the GLES context and the scenes' layer context current, with the views' GL
// state (lights, material, switches, evaluator grid) given once, as the snapshot tool gives it.
inline Gl11Context* scene_context() {
  static Gl11Context* const ctx = gl11_create_context();
  return ctx;
}

// What the scenes' context set of the state GLES shares (view_gl_state's depth test among it).
inline gles_test::SharedGlesState& scene_gles_state() {
  static gles_test::SharedGlesState state = gles_test::SharedGlesState::new_context();
  return state;
}

inline const SceneState& start_state() {
  static const SceneState start = [] {
    std::string error;
    EXPECT_TRUE(gles_test::use_context(error)) << error;
    gl11_make_current(scene_context());
    quadric = glu11_new_quadric();
    myinit();
    view_gl_state();
    scene_gles_state() = gles_test::SharedGlesState::read();
    start_up_scene(scene_options()).apply();
    return SceneState::capture();
  }();
  return start;
}

// One view's picture of the scene as it stands, size pixels square, drawn as the snapshot tool
// draws it: the viewer's projection, a frame that places the lights, and the frame kept.
inline std::vector<unsigned char> layer_picture(int view, int size) {
  gl11_make_current(scene_context());  // other tests of the process use contexts of their own
  scene_gles_state().write();
  gles_test::Target target(size, size);
  EXPECT_TRUE(target.complete()) << "no " << size << " pixel framebuffer";
  myReshape(size, size);
  render_view_frame(view, draw_scene_graph);
  render_view_frame(view, draw_scene_graph);
  EXPECT_EQ(gl11_get_error(), 0u) << "the frame left a GL error";
  return target.rgb();
}

}  // namespace gl11_test
