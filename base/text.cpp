// text.cpp - blanks trimmed, words found in blank-separated lists.
#include "base/text.h"

#include <cctype>

std::string trimmed(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

bool has_word(const char* list, const std::string& word) {
  if (!list) return false;
  const std::string all = std::string(" ") + list + " ";
  return all.find(" " + word + " ") != std::string::npos;
}
