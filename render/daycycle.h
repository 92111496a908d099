// daycycle.h - the arithmetic behind each frame and idle pass, free of GL: the sun's path,
// strength and sky colour from the scene time, lamp switching and the idle step of the time.
// display and myGlutIdle call these and keep their own names and effects.
#pragma once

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
