// state.cpp - the scene-state globals with their defaults, each defined once.
#include "scene/state.h"

float mat_specular[4] = {1, 1, 1, 1};
float mat_diffuse[4] = {1, 1, 1, 1};
float mat_ambient[4] = {1, 1, 1, 1};
float mat_shininess = 100;
float sun_position[4] = {0, 0, 0, 1};
float sun_intensity[4] = {1, 1, 1, 1};
float sky_color[3] = {0.7f, 0.7f, 1.0f};
float light_position[4] = {1.5f, 4.5f, -1.4f, 1};
float light_color[3] = {0.5f, 0.6f, 0.8f};
float light_on_color[3] = {1.3f, 1.3f, 1.3f};
float light_off_color[3] = {0.5f, 0.5f, 0.6f};
bool light_on = true;

float sun_time = 6;
float sun_increment = 0.004f;
int moving_sun = 1;
float light_on_time = 18.5f;
float light_off_time = 9;

float view_rotate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
float perspective_zoom = 0;
float perspective_view[2] = {0, 0};
float front_zoom = 0;
float front_view[2] = {0, 0};
float side_zoom = 0;
float side_view[2] = {0, 0};

float ground_height = 0.5f;
float post_height = 1.8f;
float post_radius = 0.2f;
float post_distance = 5;
float post_x = -2;
float post_y = 0;
float post_z = 1;
int num_chain_links = 20;
float chain_link_radius = 0.06f;
float chain_link_size = 0.12f;
float chain_sag = 0.5f;
// Derived once, by dynamic initialisation in this translation unit, after the two
// defaults above (same file, so the order is guaranteed).
float chain_offset = post_height / -6;
float post_offset = post_distance / -3;

float bench_x = 3;
float bench_y = 0.5f;
float bench_z = -0.7f;
float seat_height = 0.4f;

float trunk_height = 3.5f;
float trunk_width = 0.7f;
float trunk_x = -1;
float trunk_z = 0;
float leaves_width = 1;

float sun_width = 5;
float sun_distance = 14;
float pole_height = 4;
float pole_width = 0.2f;
float light_width = 0.7f;
float lamp_pos_z = -2;

float teapot_x = 3.3f;
float teapot_z = 0.5f;
float teapot_size = 0.8f;
float teacup_x = 4;
float teacup_z = 0.7f;
float teacup_size = 1;
float teaspoon_x = 0;
float teaspoon_height = 0.7f;
float teaspoon_z = 0.1f;
float teaspoon_size = 1;

int wireframe = 0;
