// value_math.cpp - spinner and translation-pad arithmetic (see value_math.h).
#include "glui/value_math.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "base/decimal.h"
#include "base/text.h"
#include "glui/glui.h"

bool parse_finite_float(const char* text, float* out) {
  if (!text) return false;
  float v = 0;
  if (!parse_decimal(trimmed(text), v)) return false;
  // Past the float range is still a number: the largest float of its sign, which a spinner's
  // limits then clamp as they clamp any other number beyond them.
  *out = std::max(-FLT_MAX, std::min(v, FLT_MAX));
  return true;
}

float apply_float_limits(float v, float low, float high, int limit_type) {
  if (limit_type != GLUI_LIMIT_CLAMP) return v;
  if (v < low) return low;
  if (v > high) return high;
  return v;
}

namespace {

// Holding an arrow: a pause before the repeats start, their pace, and when they grow tenfold.
const double kHoldDelay = 0.4;
const double kHoldInterval = 0.05;
const double kHoldFast = 1.0;

// The largest power of ten (10^-6 .. 10^6) that v is a whole multiple of (10^6 for 0).
double decimal_unit(double v) {
  for (int k = 6; k >= -6; --k) {
    double unit = std::pow(10.0, k);
    double n = v / unit;
    if (v == 0 || (std::fabs(n) >= 0.5 && std::fabs(n - std::round(n)) < 1e-4 * std::fabs(n)))
      return unit;
  }
  return 1e-6;
}

}  // namespace

float spinner_step(float low, float high, int limit_type) {
  double range = static_cast<double>(high) - low;
  if (limit_type != GLUI_LIMIT_CLAMP || !(range > 0)) return 0.1f;
  double step = std::pow(10.0, std::floor(std::log10(range / 50.0)));
  step = std::min({step, decimal_unit(low), decimal_unit(high)});
  return static_cast<float>(step);
}

float spinner_stepped(float v, float step, int direction) {
  if (!(step > 0)) return v;
  double n = static_cast<double>(v) / step;
  double tolerance = 1e-4;  // a value already on the grid counts as on it despite float error
  double k = direction > 0 ? std::floor(n + tolerance) + 1 : std::ceil(n - tolerance) - 1;
  return static_cast<float>(k * step);
}

int spinner_hold_repeats(double held) {
  if (!(held >= kHoldDelay)) return 0;
  return 1 + static_cast<int>(std::floor((held - kHoldDelay) / kHoldInterval + 1e-9));
}

float spinner_hold_factor(double held) { return held >= kHoldFast ? 10.0f : 1.0f; }

float spinner_drag_speed(float low, float high, int limit_type) {
  float range = high - low;
  if (limit_type != GLUI_LIMIT_CLAMP || !(range > 0)) return 0.01f;
  return range / 300.0f;
}

int value_decimals(float unit) {
  if (!(unit > 0)) return 3;
  int needed = static_cast<int>(std::ceil(-std::log10(static_cast<double>(unit)) - 1e-6));
  return std::min(std::max(needed, 3), 6);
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
