// bitmap_fonts.cpp - the fonts' handles and widths (bitmap_fonts.h); the glyphs are generated.
#include "site/bitmap_fonts.h"

#include <algorithm>

const BitmapFont* bitmap_font_of(const void* glut_font) {
  // GLUT's handles for its fonts are small numbers, not addresses (freeglut's values).
  const auto handle = reinterpret_cast<unsigned long>(glut_font);
  if (handle == 0x0003) return &bitmap_font_8_by_13;
  if (handle == 0x0007) return &bitmap_font_helvetica_12;
  return nullptr;
}

int bitmap_width(const BitmapFont& font, int c) {
  if (c < 1 || c > 255 || font.characters[c] == nullptr) return 0;
  return font.characters[c][0];
}

int bitmap_length(const BitmapFont& font, const unsigned char* text) {
  int widest = 0, line = 0;
  for (const unsigned char* c = text; c != nullptr && *c != '\0'; ++c) {
    if (*c == '\n') {
      widest = std::max(widest, line);
      line = 0;
    } else {
      line += bitmap_width(font, *c);
    }
  }
  return std::max(widest, line);
}
