// hostile_test.cpp - the real program, started as main starts it, under hostile sizes and
// values: view windows resized to nothing, to a point and to slivers while drawing; zoom -5;
// pans and positions of 1e6; times exactly 0 and 24; lamp times equal and crossed. Every frame
// must render without a GL error, every matrix the scene graph draws under must be finite, and
// once the values are back the views must draw what they drew before: no value poisons the scene.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "glui/glui.h"
#include "objects/graph.h"
#include "render/render.h"
#include "render/view_windows.h"
#include "scene/handles.h"
#include "scene/state.h"
#include "tests/gl/window/gl_window.h"
#include "tests/helpers/scene_state.h"

namespace {

constexpr int kViewSize = 400;
const char* const kViewNames[3] = {"Front", "Side", "Perspective"};

// ---------------------------------------------------------------------------------------------
// Matrix watch: every node's routine is wrapped so that the matrices it was handed and the one
// it leaves for its children are checked for NaN and infinity in every frame.

treenode* const kNodes[] = {&env_node,    &sun_node,      &ground_node,   &trunk_node,
                            &branch_node, &sprout_node,   &branch_2_node, &sprout_2_node,
                            &leaves_node, &posts_node,    &chains_node,   &pole_node,
                            &light_node,  &bench_node,    &teapot_node,   &teacup_node,
                            &teaspoon_node};
constexpr int kNodeCount = sizeof(kNodes) / sizeof(kNodes[0]);

void (*original_draw[kNodeCount])();
std::vector<std::string> bad_matrices;  // what was found, for the failure message
long frames_drawn[3] = {0, 0, 0};        // walks of the scene seen in each view window

bool all_finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

void check_matrices(int node, const char* when) {
  if (node == 0 && std::string(when) == "entering")
    for (int v = 0; v < 3; ++v) frames_drawn[v] += glutGetWindow() == window[v];
  float m[16];
  for (GLenum which : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX}) {
    glGetFloatv(which, m);
    if (!all_finite(m, 16) && bad_matrices.size() < 20) {
      bad_matrices.push_back(std::string(which == GL_MODELVIEW_MATRIX ? "model-view" : "projection") +
                             " " + when + " node " + std::to_string(node) + " in window " +
                             std::to_string(glutGetWindow()));
    }
  }
}

template <int I>
void watched_draw() {
  check_matrices(I, "entering");
  original_draw[I]();
  check_matrices(I, "left by");
}

template <int... I>
void install_watch(std::integer_sequence<int, I...>) {
  ((original_draw[I] = kNodes[I]->draw, kNodes[I]->draw = watched_draw<I>), ...);
}

// One pass of the main loop as glutMainLoop makes it: the idle handler registered through the
// toolkit (its own idle work, then myGlutIdle), then the pending events and redisplays.
void pass() {
  GLUI_Master.run_idle_work();
  myGlutIdle();
  glutMainLoopEvent();
}

// Reads and clears every GL error flag of every view window; returns them as text.
std::string gl_errors() {
  std::string found;
  for (int i = 0; i < 3; ++i) {
    glutSetWindow(window[i]);
    for (GLenum e; (e = glGetError()) != GL_NO_ERROR;)
      found += std::string(kViewNames[i]) + ": 0x" + std::to_string(e) + " ";
  }
  return found;
}

// The derived values the frame gives OpenGL; a NaN here would light the scene with it.
std::string bad_derived_state() {
  std::string found;
  if (!all_finite(sun_position, 4)) found += "sun_position ";
  if (!all_finite(sun_intensity, 4)) found += "sun_intensity ";
  if (!all_finite(sky_color, 3)) found += "sky_color ";
  if (!all_finite(light_position, 4)) found += "light_position ";
  for (int i = 0; i < 3; ++i) {
    glutSetWindow(window[i]);
    float p[4];
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
      glGetLightfv(light, GL_POSITION, p);
      if (!all_finite(p, 4)) found += std::string(kViewNames[i]) + " light position ";
    }
  }
  return found;
}

// Runs n passes and checks that every frame drew cleanly.
void passes_are_clean(int n, const std::string& what) {
  SCOPED_TRACE(what);
  bad_matrices.clear();
  const long before[3] = {frames_drawn[0], frames_drawn[1], frames_drawn[2]};
  for (int i = 0; i < n; ++i) pass();
  // Each view, not just one of them: a view that stopped drawing keeps its old picture.
  for (int v = 0; v < 3; ++v)
    EXPECT_GT(frames_drawn[v], before[v]) << kViewNames[v] << " drew no frame in " << n << " passes";
  EXPECT_TRUE(bad_matrices.empty()) << bad_matrices.size() << " non-finite matrices, first: "
                                    << (bad_matrices.empty() ? "" : bad_matrices.front());
  EXPECT_EQ(gl_errors(), "");
  EXPECT_EQ(bad_derived_state(), "");
}

// The picture of each view as its latest frame drew it, read back from the back buffer by a
// node hung after the whole scene (its sibling), so it sees every object and nothing else.
std::vector<unsigned char> last_picture[3];

void capture_picture() {
  for (int v = 0; v < 3; ++v) {
    if (glutGetWindow() != window[v]) continue;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    last_picture[v].assign(static_cast<size_t>(viewport[2]) * viewport[3] * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE,
                 last_picture[v].data());
  }
}
treenode capture_node = {capture_picture, nullptr, nullptr};

std::vector<unsigned char> picture(int view) { return last_picture[view]; }

// The program, as tests/program/program.cpp started it: each test watches its nodes again (the
// nodes are put back to the start before every test) and hangs the picture reader after the scene.
void watch_program() {
  install_watch(std::make_integer_sequence<int, kNodeCount>());
  env_node.sibling = &capture_node;
}

// How many pixels of two pictures differ by more than tolerance in some channel.
int pixels_differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                     int tolerance) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i + 2 < a.size(); i += 3)
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[i + c] - b[i + c]) > tolerance) {
        ++n;
        break;
      }
  return n;
}

// Pixels of a picture that are not the colour of its lower-left corner (sky, in these views).
int pixels_not_sky(const std::vector<unsigned char>& p) {
  std::vector<unsigned char> corner(p.size());
  for (size_t i = 0; i < p.size(); i += 3)
    for (int c = 0; c < 3; ++c) corner[i + c] = p[c];
  return pixels_differing(p, corner, 1);
}


class HostileGl : public testing::Test {
 protected:
  void SetUp() override {
    watch_program();
    moving_sun = 0;  // a still scene, so that pictures before and after can be compared
    sun_time = 14;   // full daylight: the sun, the sky and every object in their colours
    baseline_values_ = SceneState::capture();
    passes_are_clean(3, "start");
    for (int v = 0; v < 3; ++v) baseline_[v] = picture(v);
  }

  // Resizes a view window through X and waits (bounded) until GLUT has told the program.
  void resize(int view, int w, int h) {
    glutSetWindow(window[view]);
    glutReshapeWindow(w, h);
    for (int i = 0; i < 200; ++i) {
      pass();
      glutSetWindow(window[view]);
      GLint viewport[4];
      glGetIntegerv(GL_VIEWPORT, viewport);
      if (viewport[2] == w && viewport[3] == h) return;
    }
    ADD_FAILURE() << kViewNames[view] << " never became " << w << " x " << h;
  }

  // After the hostile values are gone, every view draws the picture it drew at the start.
  void expect_scene_unpoisoned(const std::string& what) {
    SCOPED_TRACE(what);
    baseline_values_.restore();
    passes_are_clean(3, "restored");  // lights catch up with a changed camera one frame later
    for (int v = 0; v < 3; ++v) {
      EXPECT_EQ(pixels_differing(picture(v), baseline_[v], 0), 0)
          << kViewNames[v] << " draws differently after the values were restored";
    }
  }

  SceneState baseline_values_;
  std::vector<unsigned char> baseline_[3];
};

// ---------------------------------------------------------------------------------------------

TEST_F(HostileGl, ViewWindowsResizedToNothingAndToSliversKeepDrawing) {
  // X refuses a window without area, so a size of 0 (what a toolkit may report for a collapsed
  // window) is handed to the reshape callback directly, with a frame drawn right after it.
  const struct {
    int w, h;
  } sizes[] = {{1, 1}, {1, 4000}, {4000, 1}, {2, 3}, {kViewSize, kViewSize}};
  for (int view = 0; view < 3; ++view) {
    SCOPED_TRACE(kViewNames[view]);
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, kViewSize}, std::pair{kViewSize, 0}}) {
      glutSetWindow(window[view]);
      myReshape(w, h);
      display();
      passes_are_clean(2, "reshaped to " + std::to_string(w) + " x " + std::to_string(h));
    }
    for (const auto& s : sizes) {
      resize(view, s.w, s.h);
      passes_are_clean(3, "resized to " + std::to_string(s.w) + " x " + std::to_string(s.h));
    }
  }
  // All three at once, with the scene moving and in wireframe, then back.
  moving_sun = 1;
  wireframe = 1;
  for (int view = 0; view < 3; ++view) resize(view, 1, 4000);
  passes_are_clean(5, "all three 1 x 4000");
  for (int view = 0; view < 3; ++view) resize(view, 1, 1);
  passes_are_clean(5, "all three 1 x 1");
  for (int view = 0; view < 3; ++view) resize(view, kViewSize, kViewSize);
  expect_scene_unpoisoned("after the resizes");
}

TEST_F(HostileGl, HostileValuesRenderCleanlyAndLeaveNoTrace) {
  const struct {
    const char* name;
    std::function<void()> set;
  } cases[] = {
      {"zoom -5 everywhere", [] { front_zoom = side_zoom = perspective_zoom = -5; }},
      {"zoom 5 everywhere", [] { front_zoom = side_zoom = perspective_zoom = 5; }},
      {"pans 1e6", [] {
         for (float* v : {front_view, side_view, perspective_view}) v[0] = v[1] = 1e6f;
       }},
      {"pans -1e6 with zoom 5", [] {
         for (float* v : {front_view, side_view, perspective_view}) v[0] = v[1] = -1e6f;
         front_zoom = side_zoom = perspective_zoom = 5;
       }},
      {"positions 1e6", [] {
         for (float* p : {&trunk_x, &trunk_z, &lamp_pos_z, &light_position[0], &teapot_x,
                          &teapot_z, &teacup_x, &teacup_z, &teaspoon_x, &teaspoon_z,
                          &teaspoon_height})
           *p = 1e6f;
       }},
      {"positions -1e6", [] {
         for (float* p : {&trunk_x, &trunk_z, &lamp_pos_z, &light_position[0], &teapot_x,
                          &teapot_z, &teacup_x, &teacup_z, &teaspoon_x, &teaspoon_z,
                          &teaspoon_height})
           *p = -1e6f;
       }},
      {"time exactly 0", [] { sun_time = 0; }},
      {"time exactly 24", [] { sun_time = 24; }},
      {"time 24 moving at the top speed", [] { sun_time = 24, sun_increment = 0.5f, moving_sun = 1; }},
      {"lamp times equal, at that time", [] { light_on_time = light_off_time = sun_time = 12; }},
      {"lamp times equal, off it", [] { light_on_time = light_off_time = 12, sun_time = 3; }},
      {"lamp times crossed", [] { light_off_time = 20, light_on_time = 5; }},
      {"lamp times at the ends", [] { light_off_time = 24, light_on_time = 0, sun_time = 24; }},
      {"sizes at their limits, wireframe",
       [] {
         ground_height = 2.5f, trunk_height = 1, leaves_width = 5, sun_distance = 5,
         sun_width = 15, pole_height = 9, wireframe = 1;
       }},
      {"rotated perspective panned far",
       [] {
         const float half_turn_x[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
         std::copy(half_turn_x, half_turn_x + 16, view_rotate);
         perspective_view[0] = 1e6f, perspective_zoom = -5;
       }},
  };
  for (const auto& c : cases) {
    c.set();
    passes_are_clean(3, c.name);
    expect_scene_unpoisoned(c.name);
  }
}

TEST_F(HostileGl, ZoomMinusFiveCollapsesTheSceneToAPoint) {
  // A scale of 0 maps every vertex onto the image of the origin: the triangles have no area,
  // so the window shows nothing but sky, and shows it without a GL error.
  for (int view = 0; view < 3; ++view) {
    SCOPED_TRACE(kViewNames[view]);
    EXPECT_GT(pixels_not_sky(baseline_[view]), 1000) << "the scene is not in view to start with";
    front_zoom = side_zoom = perspective_zoom = -5;
    passes_are_clean(2, "zoom -5");
    EXPECT_LE(pixels_not_sky(picture(view)), 1);
    expect_scene_unpoisoned("zoom back to 0");
  }
}

TEST_F(HostileGl, TimeTwentyFourDrawsTheSameSceneAsTimeZero) {
  // One day apart, the same sun and the same sky; the lamp (strict comparisons) is lit at both.
  sun_time = 0;
  passes_are_clean(2, "time 0");
  std::vector<unsigned char> midnight[3];
  for (int v = 0; v < 3; ++v) midnight[v] = picture(v);
  sun_time = 24;
  passes_are_clean(2, "time 24");
  EXPECT_FLOAT_EQ(sun_time, 24) << "the time moved with the sun stopped";
  for (int v = 0; v < 3; ++v)
    EXPECT_EQ(pixels_differing(picture(v), midnight[v], 1), 0) << kViewNames[v];
}

}  // namespace
