// binary_decimal.h - exact conversions between binary floating point and decimal text, in
// plain integer arithmetic: the same results on every platform and C library (the browser
// build's libc++ has no floating-point std::from_chars or std::to_chars), and the same as
// those functions give where they exist.
#pragma once

#include <string>

// The float or double nearest to a decimal text, rounded once (halfway: to the even one): a
// sign, digits with an optional point, an optional exponent, as decimal.h's grammar has already
// checked. Past the largest finite value (by half its last place or more) it is infinite, below
// half the smallest one it is 0, each with the text's sign.
float nearest_float(const std::string& text);
double nearest_double(const std::string& text);

// v with precision significant digits (0 counts as 1), as printf's "%.*g" writes it in the C
// locale: the exact value rounded once (halfway: to the even digit), in fixed notation when
// its exponent is at least -4 and below precision, otherwise as d.ddde+XX; trailing zeros and a
// bare point dropped; "inf", "-inf", "nan", "-nan" for those.
std::string general_text(double v, int precision);
