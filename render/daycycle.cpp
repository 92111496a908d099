// daycycle.cpp - the day cycle, lamp switching and the idle step. Angles and products are
// formed in double precision and rounded to float only where the scene state stores them, so
// the values match what the frame gives OpenGL.
#include "render/daycycle.h"

#include <cmath>

#include "base/rotation.h"

double sun_angle(float time) { return 2.0 * kPi * (time - 8.0) / 24.0; }

void sun_position_at(float time, float distance, float xyz[3]) {
  const double a = sun_angle(time);
  xyz[0] = static_cast<float>(distance * std::cos(a));
  xyz[1] = static_cast<float>(distance * std::sin(a));
  xyz[2] = static_cast<float>(2.0 * std::cos(a));
}

void sun_intensity_at(float time, float rgb[3]) {
  const float height = static_cast<float>(std::sin(sun_angle(time)));
  rgb[1] = rgb[2] = height;
  // Red is formed from the stored (rounded) green, so dawn and dusk stay a shade redder.
  rgb[0] = static_cast<float>(rgb[1] + 0.2);
  if (rgb[0] < 0) rgb[0] = 0;
  if (rgb[1] < 0) rgb[1] = rgb[2] = 0;
}

void sky_color_from(const float intensity[3], float rgb[3]) {
  rgb[0] = static_cast<float>(0.6 * intensity[0]);
  rgb[1] = static_cast<float>(0.7 * intensity[1]);
  rgb[2] = intensity[2];
}

bool lamp_lit(float time, float on_time, float off_time) {
  return time < off_time || time > on_time;
}

float lamp_light_height(float ground_height, float pole_height) {
  return ground_height + pole_height - 3.0f;
}

float advance_sun_time(float time, float increment, int moving) {
  if (!moving) return time;
  time = time + increment;
  if (time > 24) time = time - 24;
  return time;
}
