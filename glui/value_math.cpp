// value_math.cpp - spinner and translation-pad arithmetic (see value_math.h).
#include "glui/value_math.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "glui/glui.h"

bool parse_finite_float(const char* text, float* out) {
  if (!text) return false;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text) return false;  // no number at all
  while (std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (*end != '\0') return false;  // trailing garbage
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
  *out = static_cast<float>(v);
  return true;
}

float apply_float_limits(float v, float low, float high, int limit_type) {
  if (limit_type != GLUI_LIMIT_CLAMP) return v;
  if (v < low) return low;
  if (v > high) return high;
  return v;
}

float spinner_step(float low, float high, int limit_type) {
  float range = high - low;
  if (limit_type != GLUI_LIMIT_CLAMP || !(range > 0)) return 0.1f;
  return static_cast<float>(std::pow(10.0, std::floor(std::log10(range / 100.0))));
}

float spinner_drag_speed(float low, float high, int limit_type) {
  float range = high - low;
  if (limit_type != GLUI_LIMIT_CLAMP || !(range > 0)) return 0.01f;
  return range / 300.0f;
}

void translation_change(int trans_type, float dx, float dy, float speed, float out[2]) {
  out[0] = out[1] = 0;
  switch (trans_type) {
    case GLUI_TRANSLATION_XY:
      out[0] = dx * speed;
      out[1] = -dy * speed;
      break;
    case GLUI_TRANSLATION_X:
      out[0] = dx * speed;
      break;
    default:  // Y and Z move with the vertical drag
      out[0] = -dy * speed;
      break;
  }
}
