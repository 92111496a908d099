// decimal.cpp - the decimal grammar (see decimal.h).
#include "base/decimal.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/quoted.h"
#include "base/text.h"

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

// Whether a text of the grammar is at least 1 in size, for a number too large or too small for
// its type, which std::from_chars leaves unread: the place of its first digit that is not 0
// (0 for units, -1 for tenths) with the exponent added is not negative.
bool at_least_one(const std::string& text) {
  long whole_places = 0, fraction_place = 0;  // digits from the first that is not 0; its place after the point
  bool found = false, after_point = false;
  size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      after_point = true;
    } else if (is_digit(c) && !after_point && (found || c != '0')) {
      found = true;
      ++whole_places;
    } else if (is_digit(c) && after_point && !found) {
      --fraction_place;
      found = c != '0';
    }
  }
  if (!found) return false;  // zero
  long exponent = 0;
  bool negative = false;
  for (; i < text.size(); ++i) {
    if (text[i] == '-') negative = true;
    if (is_digit(text[i]) && exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
  }
  const long place = whole_places > 0 ? whole_places - 1 : fraction_place;
  return place + (negative ? -exponent : exponent) >= 0;
}

// Reads a text of the grammar straight to T, rounded once to the nearest T (a float is never
// read as a double first: rounding twice can land on the wrong float). std::from_chars reads
// the same whatever the C locale says a decimal point is.
template <class T>
bool read_decimal(const std::string& text, T& out) {
  if (!decimal_grammar(text)) return false;
  const char* first = text.data();
  const char* const last = first + text.size();
  const bool negative = *first == '-';
  if (*first == '-' || *first == '+') ++first;  // from_chars takes no '+'; -0 keeps its sign below
  T v = 0;
  const std::from_chars_result read = std::from_chars(first, last, v);
  if (read.ec == std::errc::result_out_of_range)
    v = at_least_one(text) ? std::numeric_limits<T>::infinity() : T(0);
  else if (read.ec != std::errc() || read.ptr != last)
    return false;
  out = negative ? -v : v;
  return true;
}

}  // namespace

bool parse_decimal(const std::string& text, double& out) { return read_decimal(text, out); }

bool parse_decimal(const std::string& text, float& out) { return read_decimal(text, out); }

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
  // std::to_chars writes as printf's %.*g does, but whatever the C locale says a decimal
  // point is.
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits).ptr);
}

std::string exact_text(float v) {
  // The text is checked with the reader it is written for.
  int digits = 1;
  for (float back = 0; digits < 9; ++digits)
    if (parse_decimal(decimal_text(v, digits), back) && back == v) break;
  return decimal_text(v, digits);
}

std::string decimal_comma_hint(const std::string& text) {
  std::string dotted = trimmed(text);
  bool comma = false;
  for (char& c : dotted)
    if (c == ',') c = '.', comma = true;
  double v = 0;
  return comma && parse_decimal(dotted, v) ? "use a point: " + dotted : "";
}

std::string not_a_number(const std::string& text) {
  const std::string hint = decimal_comma_hint(text);
  return in_quotes(text) + " is not a number" + (hint.empty() ? "" : "; " + hint);
}
