// decimal.cpp - the decimal grammar (see decimal.h).
#include "base/decimal.h"

#include <cmath>

#include "base/binary_decimal.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether text matches [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?. strtod
// alone is too generous (hex, "nan", "inf", leading blanks), so the grammar is checked first.
bool decimal_grammar(const std::string& text) {
  size_t i = 0, n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t int_digits = 0, frac_digits = 0;
  while (i < n && is_digit(text[i])) ++i, ++int_digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && is_digit(text[i])) ++i, ++frac_digits;
  }
  if (int_digits + frac_digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < n && is_digit(text[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == n;
}

}  // namespace

// A text of the grammar is read straight to the nearest float or double, rounded once (a float
// is never read as a double first: rounding twice can land on the wrong float), whatever the C
// locale says a decimal point is.
bool parse_decimal(const std::string& text, double& out) {
  if (!decimal_grammar(text)) return false;
  out = nearest_double(text);
  return true;
}

bool parse_decimal(const std::string& text, float& out) {
  if (!decimal_grammar(text)) return false;
  out = nearest_float(text);
  return true;
}

bool parse_whole_number(const std::string& text, long& out) {
  double d = 0;
  if (!parse_decimal(text, d) || !std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 1e15) return false;
  out = static_cast<long>(d);
  return true;
}

std::string decimal_text(double v, int digits) {
  // Whole digits are written out rather than as an exponent ("20", not "2e+01") as far as a
  // double's digits go.
  const double magnitude = std::fabs(v);
  const int whole_digits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
  if (whole_digits > digits && whole_digits <= 17) digits = whole_digits;
  // As printf's %.*g writes, but whatever the C locale says a decimal point is.
  return general_text(v, digits);
}

std::string exact_text(float v) {
  // The text is checked with the reader it is written for.
  int digits = 1;
  for (float back = 0; digits < 9; ++digits)
    if (parse_decimal(decimal_text(v, digits), back) && back == v) break;
  return decimal_text(v, digits);
}
