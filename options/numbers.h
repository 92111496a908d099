// numbers.h - numbers in option values and scene files: whole numbers and lists read through
// the toolkit's one decimal grammar (glui/value_math.h), and the shortest text that gives a
// float back exactly.
#pragma once

#include <string>
#include <vector>

#include "glui/value_math.h"  // exact_text, the shortest text of a float, is the grammar's own

// A whole text that is a decimal whole number (as parse_decimal in glui/value_math.h reads
// it, with no fraction left).
bool parse_whole_number(const std::string& text, long& out);

// Splits text at commas into exactly count finite floats, blanks around each allowed. On
// failure says why in error ("'x' is not a number", "needs 2 numbers X,Y").
bool parse_float_list(const std::string& text, int count, const char* shape, std::vector<float>& out,
                      std::string& error);

// text without the blanks at either end: what a person leaves around a value or a name.
std::string trimmed(const std::string& text);

// Numbers joined with commas, each as exact_text writes it.
std::string exact_list(const std::vector<float>& values);
