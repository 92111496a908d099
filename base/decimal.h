// decimal.h - the one decimal grammar of typed values, option values and scene files, read and
// written: what a number may look like, whole numbers in it, and the shortest text that gives a
// float back exactly.
#pragma once

#include <string>

// A whole text that is a decimal number: an optional sign, digits with an optional point,
// an optional exponent. No blanks, no hex, no "nan" or "inf". Too large for a double
// comes back infinite, for the caller's range check to refuse as what it is.
bool parse_decimal(const std::string& text, double& out);

// The same text read straight to the nearest float (rounded once): a float's exact_text reads
// back to that float. Too large for a float comes back infinite, too small for one 0.
bool parse_decimal(const std::string& text, float& out);

// A whole text that is a decimal whole number (as parse_decimal reads it, with no fraction left).
bool parse_whole_number(const std::string& text, long& out);

// v in digits significant digits, in the grammar above; whole digits are written out rather
// than as an exponent ("20", not "2e+01") as far as 17 digits.
std::string decimal_text(double v, int digits);

// The shortest decimal text that reads back (parse_decimal to a float) to exactly v: 0.7f is
// "0.7".
std::string exact_text(float v);

// For text that would be a number with a point where it has a decimal comma ("1,5", " -0,25 "):
// "use a point: 1.5", the hint the panel's note and every program's message give; "" for any
// other text.
std::string decimal_comma_hint(const std::string& text);

// "'TEXT' is not a number", with the comma hint after "; " where it has one: the one message
// for a typed value that is no number.
std::string not_a_number(const std::string& text);
