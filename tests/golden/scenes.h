// scenes.h - the golden tests' table of scenes: the viewer as start-up leaves it with a few panel
// values changed, each drawn in all three views. Shared by the golden tests (the desktop's GL)
// and the OpenGL 1.1 layer's tests (the same scenes over GLES), which compare with the same
// reference pictures.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "scene/state.h"

namespace golden {

// Each view is drawn at this many pixels square: large enough that the tea set (about a scene
// unit across, 20 pixels here) shows its shading and a one-slice change of the lamp pole shows,
// small enough that the references stay a few hundred KB together. The start scene is drawn at
// the size of the real windows instead, so that their screenshots are compared with it too
// (tests/e2e/test_windows_golden.py).
constexpr int kSize = 200;
constexpr int kWindowSize = 400;

inline const char* const kViewNames[3] = {"front", "side", "perspective"};

struct Scene {
  const char* name;
  std::function<void()> set;  // the panel values that differ from the start
  // The scene whose references this one must match, when it draws the same pictures: no file
  // is kept twice, and the two are checked against each other.
  const char* same_as = nullptr;
  int size = kSize;
};

// gtest names a failing case by its scene, not by the bytes of the struct.
inline void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

// A rotation of the Perspective view by deg about the vertical, as the "Rotate" ball leaves it.
inline void turn_perspective(float deg) {
  const float a = deg * float(M_PI) / 180, c = std::cos(a), s = std::sin(a);
  const float m[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
  std::copy(m, m + 16, view_rotate);
}

// A view's zoom and where its "Pan and Crane" pad has moved it.
inline void frame(float& zoom, float (&pan)[2], float z, float x, float y) {
  zoom = z;
  pan[0] = x;
  pan[1] = y;
}

// The lamp at its widest, at 14 h, with Front and Side zoomed in on the globe.
inline void lamp_close_up() {
  sun_time = 14;
  pole_width = 1;
  light_width = 1.5f;
  frame(front_zoom, front_view, 2, -4.5f, -2);
  frame(side_zoom, side_view, 2, -4.2f, -2);
}

inline const Scene kScenes[] = {
    // 6 h: black sky, a sun light of no strength, the lamp lit.
    {"start", [] {}, nullptr, kWindowSize},
    // Late at night the frame draws exactly what it draws at 6 h: the sun under the ground, no
    // sun light, a black sky and the lamp lit.
    {"night", [] { sun_time = 23; }, "start", kWindowSize},
    {"dawn", [] { sun_time = 8.5f; }},
    {"noon", [] { sun_time = 14; }},
    {"dusk", [] { sun_time = 19.5f; }},
    {"wireframe", [] {
       sun_time = 14;
       wireframe = 1;
     }},
    // The lamp still lit at noon, so its globe and light show against the day.
    {"lamp_lit_by_day", [] {
       sun_time = 14;
       light_off_time = 15;
     }},
    // Dark at night: the globe unlit, the scene lit by nothing.
    {"lamp_off_at_night", [] {
       sun_time = 22;
       light_on_time = 23;
     }},
    // The lamp alone lights the night: its light must follow the ground, the pole and its place.
    {"lamp_moved_at_night", [] {
       sun_time = 23;
       ground_height = 1.5f;
       pole_height = 6;
       light_position[0] = 0.5f;
       lamp_pos_z = 0.5f;
     }},
    // A near sun in the morning: the light comes from much lower and closer.
    {"near_sun", [] {
       sun_time = 10;
       sun_distance = 6;
       sun_width = 3;
     }},
    {"sizes", [] {
       sun_time = 16;
       ground_height = -0.3f;
       trunk_height = 4.5f;
       trunk_width = 1.4f;
       trunk_x = -2;
       trunk_z = 1;
       leaves_width = 2;
       pole_height = 3;
       pole_width = 0.8f;
       light_width = 1.2f;
       sun_width = 9;
       teapot_size = 2;
       teapot_x = 2;
       teacup_size = 2;
       teaspoon_size = 1.5f;
       teaspoon_height = 1;
     }},
    // Front: the tea set five times larger in the middle; Side: smaller and panned; Perspective:
    // turned, zoomed and panned.
    {"zoomed", [] {
       sun_time = 12;
       frame(front_zoom, front_view, 4, -18, 8);
       frame(side_zoom, side_view, -2, 1, -0.5f);
       frame(perspective_zoom, perspective_view, 1, 0.5f, -1);
       turn_perspective(30);
     }},
    // Close-ups. The tree grown tall with a wide crown, which then sits above the branches: both
    // branches and their sprouts stand clear in Front and Side, the crown fills Perspective.
    {"tree_close_up", [] {
       sun_time = 12;
       trunk_height = 5;
       trunk_width = 1.5f;
       leaves_width = 5;
       frame(front_zoom, front_view, 1, 2, 1);
       side_zoom = 1;
       side_view[1] = 1;
       frame(perspective_zoom, perspective_view, 1, 1.41f, -1.23f);
     }},
    // The chain's links a few pixels thick with a post beside them (Front), end on (Side), and
    // the whole chain from above (Perspective).
    {"chain_close_up", [] {
       sun_time = 12;
       frame(front_zoom, front_view, 4, -1.5f, 6.5f);
       frame(side_zoom, side_view, 4, -5, 6.5f);
       frame(perspective_zoom, perspective_view, 3, 7.55f, 1.3f);
     }},
    // The lamp at its widest, globe and pole filling Front and Side: lit by day, then unlit (the
    // lamp is off at noon from the start).
    {"lamp_lit_close_up", [] {
       lamp_close_up();
       light_off_time = 15;
     }},
    {"lamp_unlit_close_up", lamp_close_up},
    // The tea set at its largest, apart: the spoon lifted out of the cup and filling Front, the
    // cup before the teapot in Side, both from above in Perspective.
    {"tea_set_close_up", [] {
       sun_time = 12;
       teapot_size = 2.5f;
       teapot_x = 1.5f;
       teacup_size = 5;
       teacup_x = 5;
       teaspoon_size = 5;
       teaspoon_height = 8;
       frame(front_zoom, front_view, 5, -30, -2.24f);
       frame(side_zoom, side_view, 1, -1.2f, 2.8f);
       frame(perspective_zoom, perspective_view, 1, -5.52f, 4.51f);
     }},
};

// The reference picture of a scene's view, in the source tree at source_dir.
inline std::string reference_path(const std::string& source_dir, const Scene& scene, int view) {
  const char* name = scene.same_as ? scene.same_as : scene.name;
  return source_dir + "/tests/golden/" + name + "-" + kViewNames[view] + ".png";
}

}  // namespace golden
