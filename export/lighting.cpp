// lighting.cpp - the arithmetic of the views' lighting in glTF terms (see lighting.h).
#include "export/lighting.h"

#include <algorithm>
#include <cmath>

#include "base/rotation.h"

namespace {
constexpr float kGlobalAmbient = 0.2f;  // GL_LIGHT_MODEL_AMBIENT's default, which the views keep
}  // namespace

float linear_from_srgb(float v) {
  if (!(v > 0)) return 0;
  if (v <= 0.04045f) return v / 12.92f;
  return static_cast<float>(std::pow((v + 0.055) / 1.055, 2.4));
}

void ambient_light(const float sun_rgb[3], bool lamp_lit, const float lamp_rgb[3], float out[3]) {
  for (int c = 0; c < 3; ++c) out[c] = kGlobalAmbient + std::max(0.0f, sun_rgb[c]) + (lamp_lit ? lamp_rgb[c] : 0.0f);
}

void light_outside(const double centre[3], double radius, const double target[3], double out[3]) {
  double d[3], length = 0;
  for (int c = 0; c < 3; ++c) {
    d[c] = target[c] - centre[c];
    length += d[c] * d[c];
  }
  length = std::sqrt(length);
  const double step = radius + LIGHT_GAP;
  for (int c = 0; c < 3; ++c) out[c] = length > step ? centre[c] + d[c] / length * step : centre[c];
}

float park_candela(double distance, float strength) {
  return static_cast<float>(kPi * distance * distance * std::max(0.0f, strength));
}
