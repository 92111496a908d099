// bitmap_text.cpp - GLUT's Helvetica 12 from freeglut's font table, as the build wrote it out.
#include "snapshot/bitmap_text.h"

#include <GL/gl.h>

#include <cstring>

namespace {

const BitmapFont* font() {
  static const BitmapFont* checked = [] {
    const BitmapFont& f = helvetica12;
    const bool sound = f.name && std::strstr(f.name, "helvetica") && std::strstr(f.name, "--12-") && f.quantity == 256 && f.height > 0 &&
                       f.height < 64 && f.characters;
    return sound ? &f : nullptr;
  }();
  return checked;
}

const GLubyte* glyph(unsigned char c) {
  const BitmapFont* f = font();
  return f ? f->characters[c] : nullptr;
}

}  // namespace

bool bitmap_text_available() { return font() != nullptr; }

int bitmap_text_width(const std::string& text) {
  int width = 0;
  for (unsigned char c : text)
    if (const GLubyte* g = glyph(c)) width += g[0];
  return width;
}

void draw_bitmap_text(const std::string& text) {
  const BitmapFont* f = font();
  if (!f) return;
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (unsigned char c : text) {
    const GLubyte* g = glyph(c);
    if (g) glBitmap(g[0], f->height, f->xorig, f->yorig, static_cast<float>(g[0]), 0.0f, g + 1);
  }
  glPopClientAttrib();
}
