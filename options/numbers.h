// numbers.h - lists of numbers in option values and scene files, read and written through the
// one decimal grammar (base/decimal.h).
#pragma once

#include <string>
#include <vector>

// Splits text at commas into exactly count finite floats, blanks around each allowed. On
// failure says why in error ("'x' is not a number", "needs 2 numbers X,Y").
bool parse_float_list(const std::string& text, int count, const char* shape, std::vector<float>& out,
                      std::string& error);

// The same, read to a double's precision (each still within the float range): for a value that
// is worked out from its numbers rather than held as they are, the rotation's.
bool parse_number_list(const std::string& text, int count, const char* shape, std::vector<double>& out,
                       std::string& error);

// Numbers joined with commas, each as exact_text writes it.
std::string exact_list(const std::vector<float>& values);
