// scene_state.h - every scene-state global and scene-graph node saved and put back as a whole,
// so that a test starts from the values it expects whatever an earlier test in the same process
// changed. A global added to scene/state.h belongs in the list below too.
#pragma once

#include <cstring>

#include "scene/graph.h"
#include "scene/state.h"

#define TEAPARTY_SCENE_GLOBALS(X)                                                                 \
  X(mat_specular) X(mat_diffuse) X(mat_ambient) X(mat_shininess) X(sun_position)                  \
  X(sun_intensity) X(sky_color) X(light_position) X(light_color) X(light_on_color)                \
  X(light_off_color) X(light_on) X(sun_time) X(sun_increment) X(moving_sun) X(light_on_time)      \
  X(light_off_time) X(view_rotate) X(perspective_zoom) X(perspective_view) X(front_zoom)          \
  X(front_view) X(side_zoom) X(side_view) X(ground_height) X(post_height) X(post_radius)           \
  X(post_distance) X(post_x) X(post_y) X(post_z) X(num_chain_links) X(chain_link_radius)          \
  X(chain_link_size) X(chain_sag) X(chain_offset) X(post_offset) X(bench_x) X(bench_y) X(bench_z) \
  X(seat_height) X(trunk_height) X(trunk_width) X(trunk_x) X(trunk_z) X(leaves_width)             \
  X(sun_width) X(sun_distance) X(pole_height) X(pole_width) X(light_width) X(lamp_pos_z)          \
  X(teapot_x) X(teapot_z) X(teapot_size) X(teacup_x) X(teacup_z) X(teacup_size) X(teaspoon_x)     \
  X(teaspoon_height) X(teaspoon_z) X(teaspoon_size) X(wireframe)

#define TEAPARTY_SCENE_NODES(X)                                                                   \
  X(env_node) X(sun_node) X(ground_node) X(trunk_node) X(branch_node) X(sprout_node)              \
  X(branch_2_node) X(sprout_2_node) X(leaves_node) X(posts_node) X(chains_node) X(pole_node)      \
  X(light_node) X(bench_node) X(teapot_node) X(teacup_node) X(teaspoon_node)

// A copy of all of them; capture() reads the globals, restore() writes them back.
struct SceneState {
#define TEAPARTY_MEMBER(name) decltype(::name) name;
  TEAPARTY_SCENE_GLOBALS(TEAPARTY_MEMBER)
  TEAPARTY_SCENE_NODES(TEAPARTY_MEMBER)
#undef TEAPARTY_MEMBER

  static SceneState capture() {
    SceneState s;
#define TEAPARTY_SAVE(name) std::memcpy(&s.name, &::name, sizeof ::name);
    TEAPARTY_SCENE_GLOBALS(TEAPARTY_SAVE)
    TEAPARTY_SCENE_NODES(TEAPARTY_SAVE)
#undef TEAPARTY_SAVE
    return s;
  }

  void restore() const {
#define TEAPARTY_LOAD(name) std::memcpy(&::name, &name, sizeof ::name);
    TEAPARTY_SCENE_GLOBALS(TEAPARTY_LOAD)
    TEAPARTY_SCENE_NODES(TEAPARTY_LOAD)
#undef TEAPARTY_LOAD
  }
};
