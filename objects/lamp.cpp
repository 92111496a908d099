// lamp.cpp - the street lamp (pole and globe) and the sun.
// pole draws in the ground frame and leaves the pole frame for light; sun draws in the root's
// frame, outside the ground frame, so ground_height never moves it. Reads light_position
// (x and z of the pole), the lamp and sun globals, the day-cycle results and wireframe.
#include "objects/lamp.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "objects/shapes.h"
#include "scene/handles.h"
#include "scene/state.h"

// Ground frame in; draws the pole with t (style left to display) and leaves the pole frame
// at its foot, (light_position[0], 0, light_position[2]).
void pole() {
  glTranslatef(light_position[0], 0, light_position[2]);
  glColor3fv(palette::kMetal);
  shapes::upright_cylinder(t, pole_width / 2, pole_width / 2.5, pole_height, 7, 10);
}

// Pole frame in; draws the globe on the pole's top, lit or unlit colour by light_on.
void light() {
  glTranslatef(0, pole_height, 0);
  const float* color = light_on ? light_on_color : light_off_color;
  glColor3f(color[0], color[1], color[2]);
  shapes::sphere(light_width / 2, 20, 20);
}

// Root frame in; draws the sun at sun_position, yellowed by the sun's strength (no blue).
void sun() {
  glColor3f(sun_intensity[0], sun_intensity[1], 0);
  glTranslatef(sun_position[0], sun_position[1], sun_position[2]);
  shapes::sphere(sun_width / 2, 20, 20);
}
