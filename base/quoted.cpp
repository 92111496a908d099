// quoted.cpp - escaping and shortening input for messages.
#include "base/quoted.h"

#include <cstdio>

namespace {

std::string hex_escape(unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02x", c);
  return buf;
}

// Length of the well-formed UTF-8 sequence at text[i] (2 to 4 bytes), or 0.
size_t utf8_length(const std::string& text, size_t i, unsigned& code) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
  if (c >= 0xf5) n = 0;
  if (n == 0 || i + n > text.size()) return 0;
  code = c & (0x7f >> n);
  for (size_t k = 1; k < n; ++k) {
    const unsigned char d = static_cast<unsigned char>(text[i + k]);
    if ((d & 0xc0) != 0x80) return 0;
    code = code << 6 | (d & 0x3f);
  }
  // Overlong forms, surrogates and code points past Unicode are not UTF-8.
  static const unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[n] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
  return n;
}

// Characters that show nothing or turn the text around them, so that a message names them
// rather than hiding them: Unicode 15's Default_Ignorable_Code_Point (DerivedCoreProperties.txt:
// soft hyphen, joiners, fillers, variation selectors, the tag characters, ...), which takes in
// every Bidi_Control (PropList.txt: U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069); then the line and paragraph separators and the interlinear annotation characters,
// which are not in those sets but break a line or hide the text between them. Sorted, disjoint.
const struct {
  unsigned first, last;
} kInvisible[] = {
    {0x00ad, 0x00ad},   {0x034f, 0x034f},   {0x061c, 0x061c},   {0x115f, 0x1160},
    {0x17b4, 0x17b5},   {0x180b, 0x180f},   {0x200b, 0x200f},   {0x2028, 0x2029},
    {0x202a, 0x202e},   {0x2060, 0x206f},   {0x3164, 0x3164},   {0xfe00, 0xfe0f},
    {0xfeff, 0xfeff},   {0xffa0, 0xffa0},   {0xfff0, 0xfff8},   {0xfff9, 0xfffb},
    {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0000, 0xe0fff},
};

bool invisible(unsigned code) {
  for (const auto& range : kInvisible)
    if (code >= range.first && code <= range.last) return true;
  return false;
}

}  // namespace

std::string shown(const std::string& text, size_t max) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (i >= max) return out + "...";
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\n' || c == '\r' || c == '\t') {
      out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
      ++i;
    } else {
      unsigned code = 0;
      size_t n = c >= 0x80 ? utf8_length(text, i, code) : 0;
      if (n > 0 && invisible(code)) {
        char buf[12];
        std::snprintf(buf, sizeof buf, code > 0xffff ? "\\U%08x" : "\\u%04x", code);
        out += buf;
        i += n;
      } else if (n > 0 && !(code >= 0x80 && code < 0xa0)) {
        out += text.substr(i, n);
        i += n;
      } else {
        out += hex_escape(c);
        ++i;
      }
    }
  }
  return out;
}

std::string in_quotes(const std::string& text, size_t max) { return "'" + shown(text, max) + "'"; }
