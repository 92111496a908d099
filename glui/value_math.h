// value_math.h - the arithmetic behind spinners and translation pads: typed-number parsing,
// limits, step sizes and pad motion. Pure functions, testable without Dear ImGui or GL.
#pragma once

// Reads a typed number as a float: the decimal grammar (base/decimal.h), surrounding blanks
// allowed. A number beyond the float range reads as the largest float of its sign. Rejects empty
// text, trailing garbage, hex, "nan" and "inf"; *out is untouched on rejection.
bool parse_finite_float(const char* text, float* out);

// v clamped into [low, high] when limit_type is GLUI_LIMIT_CLAMP; v itself otherwise.
float apply_float_limits(float v, float low, float high, int limit_type);

// Change per click of a spinner's arrows: the largest power of ten that still takes at least 50
// clicks across the range, and no coarser than the last decimal of either limit, so that steps
// from a limit land on round numbers (0.1 for 0..24 and -5..5, 0.01 for 0.05..1, 0.001 for
// 0.001..0.5); 0.1 without limits.
float spinner_step(float low, float high, int limit_type);

// The value one arrow click makes of v (direction +1 or -1): the next multiple of step above or
// below it, so a value dragged to 0.2037 steps to 0.21 or 0.2, and repeated steps do not drift.
float spinner_stepped(float v, float step, int direction);

// Holding an arrow: how many repeat steps are due after it has been held for held seconds (the
// first step is the press itself), and the factor each repeat multiplies the step by (10 once it
// has been held about a second).
int spinner_hold_repeats(double held);
float spinner_hold_factor(double held);

// Change per pixel dragged on a spinner's value field: about a three-hundredth of its range;
// 0.01 without limits.
float spinner_drag_speed(float low, float high, int limit_type);

// Decimals shown for a value that changes in units of unit (a spinner's step, a pad's speed): 3,
// or more when the unit is finer, at most 6.
int value_decimals(float unit);

// How a translation pad's floats change for a drag of (dx, dy) pixels (screen y grows down):
// right and up are positive. XY: out[0] from dx, out[1] from dy; X: out[0] from dx;
// Y and Z: out[0] from dy. out[1] is 0 for the one-float pads.
void translation_change(int trans_type, float dx, float dy, float speed, float out[2]);
