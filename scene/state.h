// state.h - the scene state: every size, position, colour, time and mode of the scene.
// Plain globals with their defaults; the panel writes them live, display and the idle
// callback write what they derive, and the object routines read them while drawing.
#pragma once

// The scene's own values, one list in definition order: X(type, name, array bounds or nothing,
// default...). state.cpp defines every global from it, and the scene as a value (scene/scene.h)
// has a member for each, so a global added here is declared, defined, captured, applied and
// kept apart between tests at once. light_position is one of them although a frame writes its
// y and z: its x is the lamp's place ("Pole X"), and its y, the lamp's height, is set only while
// the lamp is lit, so it carries over from one frame to the next.
#define TEAPARTY_SCENE_STATE(X) \
  /* Lighting, materials and sky */                                                        \
  X(float, mat_specular, [4], 1, 1, 1, 1)                                                  \
  X(float, mat_diffuse, [4], 1, 1, 1, 1)                                                   \
  X(float, mat_ambient, [4], 1, 1, 1, 1)                                                   \
  X(float, mat_shininess, , 100)                                                           \
  X(float, light_position, [4], 1.5f, 4.5f, -1.4f, 1)                                      \
  X(float, light_color, [3], 0.5f, 0.6f, 0.8f)                                             \
  X(float, light_on_color, [3], 1.3f, 1.3f, 1.3f)                                          \
  X(float, light_off_color, [3], 0.5f, 0.5f, 0.6f)                                         \
  /* Day cycle */                                                                          \
  X(float, sun_time, , 6)                                                                  \
  X(float, sun_increment, , 0.004f)                                                        \
  X(int, moving_sun, , 1)                                                                  \
  X(float, light_on_time, , 18.5f)                                                         \
  X(float, light_off_time, , 9)                                                            \
  /* Views */                                                                              \
  X(float, view_rotate, [16], 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)              \
  X(float, perspective_zoom, , 0)                                                          \
  X(float, perspective_view, [2], 0, 0)                                                    \
  X(float, front_zoom, , 0)                                                                \
  X(float, front_view, [2], 0, 0)                                                          \
  X(float, side_zoom, , 0)                                                                 \
  X(float, side_view, [2], 0, 0)                                                           \
  /* Ground, posts and chain */                                                            \
  X(float, ground_height, , 0.5f)                                                          \
  X(float, post_height, , 1.8f)                                                            \
  X(float, post_radius, , 0.2f)                                                            \
  X(float, post_distance, , 5)                                                             \
  X(float, post_x, , -2)                                                                   \
  X(float, post_y, , 0)                                                                    \
  X(float, post_z, , 1)                                                                    \
  X(int, num_chain_links, , 20)                                                            \
  X(float, chain_link_radius, , 0.06f)                                                     \
  X(float, chain_link_size, , 0.12f)                                                       \
  X(float, chain_sag, , 0.5f)                                                              \
  /* Bench */                                                                              \
  X(float, bench_x, , 3)                                                                   \
  X(float, bench_y, , 0.5f)                                                                \
  X(float, bench_z, , -0.7f)                                                               \
  X(float, seat_height, , 0.4f)                                                            \
  /* Tree */                                                                               \
  X(float, trunk_height, , 3.5f)                                                           \
  X(float, trunk_width, , 0.7f)                                                            \
  X(float, trunk_x, , -1)                                                                  \
  X(float, trunk_z, , 0)                                                                   \
  X(float, leaves_width, , 1)                                                              \
  /* Sun and lamp */                                                                       \
  X(float, sun_width, , 5)                                                                 \
  X(float, sun_distance, , 14)                                                             \
  X(float, pole_height, , 4)                                                               \
  X(float, pole_width, , 0.2f)                                                             \
  X(float, light_width, , 0.7f)                                                            \
  X(float, lamp_pos_z, , -2)                                                               \
  /* Tea set */                                                                            \
  X(float, teapot_x, , 3.3f)                                                               \
  X(float, teapot_z, , 0.5f)                                                               \
  X(float, teapot_size, , 0.8f)                                                            \
  X(float, teacup_x, , 4)                                                                  \
  X(float, teacup_z, , 0.7f)                                                               \
  X(float, teacup_size, , 1)                                                               \
  X(float, teaspoon_x, , 0)                                                                \
  X(float, teaspoon_height, , 0.7f)                                                        \
  X(float, teaspoon_z, , 0.1f)                                                             \
  X(float, teaspoon_size, , 1)                                                             \
  /* Drawing mode */                                                                       \
  X(int, wireframe, , 0)

// What the scene derives from the values above, in a list of its own: every frame writes the
// first four anew from the time and the lamp's times before it draws (update_day_cycle), and
// the two offsets are worked out once, before main, from the defaults they follow. None of them
// is a value of the scene: a scene captured, saved or applied leaves them to be derived.
#define TEAPARTY_DERIVED_STATE(X)                                                          \
  X(float, sun_position, [4], 0, 0, 0, 1)                                                  \
  X(float, sun_intensity, [4], 1, 1, 1, 1)                                                 \
  X(float, sky_color, [3], 0.7f, 0.7f, 1.0f)                                               \
  X(bool, light_on, , true)                                                                \
  X(float, chain_offset, , post_height / -6) /* derived from post_height before main */    \
  X(float, post_offset, , post_distance / -3) /* derived from post_distance before main */

#define TEAPARTY_DECLARE_STATE(type, name, bounds, ...) extern type name bounds;
TEAPARTY_SCENE_STATE(TEAPARTY_DECLARE_STATE)
TEAPARTY_DERIVED_STATE(TEAPARTY_DECLARE_STATE)
#undef TEAPARTY_DECLARE_STATE
