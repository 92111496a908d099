// daycycle.h - the arithmetic behind each frame and idle pass, free of GL: the sun's path,
// strength and sky colour from the scene time, lamp switching, the idle step of the time,
// the zoom factor, the orthographic bounds of a window and the largest window the renderer
// draws whole. display, myGlutIdle and
// myReshape call these and keep their own names and effects.
#pragma once

#include <optional>

// Angle of the sun in radians, in double precision: 0 as it rises at 8 h, pi/2 at its highest at 14 h.
double sun_angle(float time);

// Sun position x, y, z for the time: a circle of radius distance in x-y, tilted by z = 2 cos a.
void sun_position_at(float time, float distance, float xyz[3]);

// Sun light red, green, blue for the time: red = max(sin a + 0.2, 0), green = blue = max(sin a, 0).
void sun_intensity_at(float time, float rgb[3]);

// Sky colour from the sun light's colour: (0.6 red, 0.7 green, blue).
void sky_color_from(const float intensity[3], float rgb[3]);

// Whether the lamp is lit: strictly before off_time or strictly after on_time, no wrap-around.
bool lamp_lit(float time, float on_time, float off_time);

// Height of the lamp's light in scene coordinates: the globe's centre, below the scene's
// downward shift of 3.
float lamp_light_height(float ground_height, float pole_height);

// The scene time after one idle pass: advanced in single precision while moving, and
// brought back under 24 by one subtraction once it passes 24.
float advance_sun_time(float time, float increment, int moving);

// Scale factor for a view's zoom: 1 + z above 0, 1 + z / 5 below; none at exactly 0.
std::optional<float> zoom_factor(float zoom);

struct OrthoBounds {
  double left, right, bottom, top, near_plane, far_plane;
};

// Orthographic volume for a w x h window: the shorter side spans -5..5, the longer is widened
// to keep pixels square, depth -25..25. None for a window without area.
std::optional<OrthoBounds> ortho_bounds(int w, int h);

struct WindowSize {
  int width, height;
};

// The size a w x h window is given back when a side passes what the renderer draws (max_w x
// max_h, GL_MAX_VIEWPORT_DIMS): beyond it GL cuts the viewport, and the view would fill a
// corner only. None when the window fits, or the limit is unknown (not above 0).
std::optional<WindowSize> size_within_viewport(int w, int h, int max_w, int max_h);
