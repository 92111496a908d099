// state.h - the scene state: every size, position, colour, time and mode of the scene.
// Plain globals with their defaults; the panel writes them live, display and the idle
// callback write what they derive, and the object routines read them while drawing.
#pragma once

// Lighting, materials and sky
extern float mat_specular[4];
extern float mat_diffuse[4];
extern float mat_ambient[4];
extern float mat_shininess;
extern float sun_position[4];
extern float sun_intensity[4];
extern float sky_color[3];
extern float light_position[4];
extern float light_color[3];
extern float light_on_color[3];
extern float light_off_color[3];
extern bool light_on;

// Day cycle
extern float sun_time;
extern float sun_increment;
extern int moving_sun;
extern float light_on_time;
extern float light_off_time;

// Views
extern float view_rotate[16];
extern float perspective_zoom;
extern float perspective_view[2];
extern float front_zoom;
extern float front_view[2];
extern float side_zoom;
extern float side_view[2];

// Ground, posts and chain
extern float ground_height;
extern float post_height;
extern float post_radius;
extern float post_distance;
extern float post_x;
extern float post_y;
extern float post_z;
extern int num_chain_links;
extern float chain_link_radius;
extern float chain_link_size;
extern float chain_sag;
extern float chain_offset;  // derived from post_height before main
extern float post_offset;   // derived from post_distance before main

// Bench
extern float bench_x;
extern float bench_y;
extern float bench_z;
extern float seat_height;

// Tree
extern float trunk_height;
extern float trunk_width;
extern float trunk_x;
extern float trunk_z;
extern float leaves_width;

// Sun and lamp
extern float sun_width;
extern float sun_distance;
extern float pole_height;
extern float pole_width;
extern float light_width;
extern float lamp_pos_z;

// Tea set
extern float teapot_x;
extern float teapot_z;
extern float teapot_size;
extern float teacup_x;
extern float teacup_z;
extern float teacup_size;
extern float teaspoon_x;
extern float teaspoon_height;
extern float teaspoon_z;
extern float teaspoon_size;

// Drawing mode
extern int wireframe;
