// daycycle.cpp - the day cycle, lamp switching, idle step, zoom factor, orthographic
// bounds and the viewport's limit. Angles and products are formed in double precision and rounded to float only
// where the scene state stores them, so the values match what the frame gives OpenGL.
#include "render/daycycle.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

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

std::optional<float> zoom_factor(float zoom) {
  if (zoom > 0) return 1 + zoom;
  if (zoom < 0) return static_cast<float>(1 + zoom / 5.0);
  return std::nullopt;
}

std::optional<OrthoBounds> ortho_bounds(int w, int h) {
  // A minimised or collapsed window has no aspect ratio; its bounds would be infinite.
  if (w <= 0 || h <= 0) return std::nullopt;
  if (w <= h) return OrthoBounds{-5.0, 5.0, -5.0 * h / w, 5.0 * h / w, -25.0, 25.0};
  return OrthoBounds{-5.0 * w / h, 5.0 * w / h, -5.0, 5.0, -25.0, 25.0};
}

std::optional<WindowSize> size_within_viewport(int w, int h, int max_w, int max_h) {
  const bool too_wide = max_w > 0 && w > max_w;
  const bool too_tall = max_h > 0 && h > max_h;
  if (!too_wide && !too_tall) return std::nullopt;
  return WindowSize{too_wide ? max_w : w, too_tall ? max_h : h};
}
