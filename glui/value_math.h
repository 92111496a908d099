// value_math.h - the arithmetic behind spinners and translation pads: typed-number parsing,
// limits, step sizes and pad motion. Pure functions, testable without Dear ImGui or GL.
#pragma once

// Reads a whole finite float from text (surrounding blanks allowed). Rejects empty text, trailing
// garbage, "nan", "inf" and values beyond float range; *out is untouched on rejection.
bool parse_finite_float(const char* text, float* out);

// v clamped into [low, high] when limit_type is GLUI_LIMIT_CLAMP; v itself otherwise.
float apply_float_limits(float v, float low, float high, int limit_type);

// Change per click of a spinner's arrows: a power of ten near a hundredth of its range
// (0.1 for 0..24, 0.001 for 0.001..0.5); 0.1 without limits.
float spinner_step(float low, float high, int limit_type);

// Change per pixel dragged on a spinner's value field: about a three-hundredth of its range;
// 0.01 without limits.
float spinner_drag_speed(float low, float high, int limit_type);

// How a translation pad's floats change for a drag of (dx, dy) pixels (screen y grows down):
// right and up are positive. XY: out[0] from dx, out[1] from dy; X: out[0] from dx;
// Y and Z: out[0] from dy. out[1] is 0 for the one-float pads.
void translation_change(int trans_type, float dx, float dy, float speed, float out[2]);
