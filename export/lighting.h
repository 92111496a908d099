// lighting.h - the views' fixed-function lighting as a glTF file can carry it, in pure
// arithmetic: colours from the views' numbers to the linear light glTF means, GL's ambient term
// (which lights every surface, whatever its facing, and which glTF has no light for) as a
// material's emissive colour, and the punctual lights placed just outside the spheres they
// shine from, at strengths that light the park as the views do.
//
// Why each: glTF viewers take colour factors as linear light and show them through the sRGB
// curve, so the views' numbers are taken through its inverse to come out as the views show
// them. GL lights the views with no distance fall-off and no shadows; a glTF point light fades
// with the square of the distance, and a renderer with shadows lets the sun's sphere or the
// lamp's globe block a light inside it. So a light is placed just outside its sphere, on the
// side of the park's centre, and its strength (candela, as three.js and the glTF sample viewer
// take it: radiance = albedo x I / (pi d^2) on a facing surface) gives the park's centre the
// views' light.
#pragma once

// The linear value of an sRGB-encoded number v (the views' colour numbers, 0 to 1); numbers past
// 1 (the sun's red reaches 1.2) follow the same curve on.
float linear_from_srgb(float v);

// GL's ambient light on every surface at the scene's time: the model's global 0.2 and each
// enabled light's ambient colour (the sun's is its intensity, the lit lamp's its colour).
void ambient_light(const float sun_rgb[3], bool lamp_lit, const float lamp_rgb[3], float out[3]);

// Where a light shining from a sphere (centre, radius) goes: just outside it on the line to
// target, so that the sphere casts no shadow on target; at the centre when target lies inside
// the sphere.
void light_outside(const double centre[3], double radius, const double target[3], double out[3]);

// The gap between a sphere and a light placed outside it, in scene units: more than the
// radius Blender gives an imported point light (0.25), so that no part of the light lies in
// the sphere.
constexpr double LIGHT_GAP = 0.3;

// The candela that light a surface facing the light at distance away with the views' linear
// strength (1: a white surface shows white).
float park_candela(double distance, float strength);
