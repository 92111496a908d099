// numbers.cpp - lists of numbers and their exact text, for option values and scene files.
#include "options/numbers.h"

#include <cmath>

#include "base/decimal.h"
#include "base/quoted.h"
#include "base/text.h"

namespace {

template <class T>
bool parse_list(const std::string& text, int count, const char* shape, std::vector<T>& out, std::string& error) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    parts.push_back(trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (static_cast<int>(parts.size()) != count) {
    error = in_quotes(text) + " is not " + shape;
    return false;
  }
  out.clear();
  for (const std::string& part : parts) {
    T v = 0;
    if (!parse_decimal(part, v)) {
      error = not_a_number(part);
      return false;
    }
    // Every number of a value is within a float's range, however precisely it is read.
    if (!std::isfinite(v) || !std::isfinite(static_cast<float>(v))) {
      error = shown(part) + " is too large";
      return false;
    }
    out.push_back(v);
  }
  return true;
}

}  // namespace

bool parse_float_list(const std::string& text, int count, const char* shape, std::vector<float>& out,
                      std::string& error) {
  return parse_list(text, count, shape, out, error);
}

bool parse_number_list(const std::string& text, int count, const char* shape, std::vector<double>& out,
                       std::string& error) {
  return parse_list(text, count, shape, out, error);
}

std::string exact_list(const std::vector<float>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + exact_text(values[i]);
  return text;
}
