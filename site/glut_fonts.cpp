// glut_fonts.cpp - GLUT's bitmap font calls on the page: each glyph handed to glBitmap at the
// raster position as freeglut hands it (its advance wide, the font's height tall, rows packed a
// byte apart) through the OpenGL 1.1 layer, so that text lands on the desktop's pixels; the
// widths from the same tables.
#include <GL/freeglut.h>

#include "gl11/gl11.h"
#include "site/bitmap_fonts.h"

namespace {

// Draws one glyph and moves the raster position on by its advance; nothing for a code the font
// lacks, as freeglut.
void draw_glyph(const BitmapFont& font, int c) {
  if (c < 1 || c > 255 || font.characters[c] == nullptr) return;
  const unsigned char* glyph = font.characters[c];
  gl11_bitmap(glyph[0], font.height, static_cast<float>(font.xorig), static_cast<float>(font.yorig),
           static_cast<float>(glyph[0]), 0.0f, glyph + 1);
}

}  // namespace

void glutBitmapCharacter(void* font, int character) {
  const BitmapFont* f = bitmap_font_of(font);
  if (f == nullptr) return;
  gl11_pixel_storei(GL_UNPACK_ALIGNMENT, 1);
  draw_glyph(*f, character);
  gl11_pixel_storei(GL_UNPACK_ALIGNMENT, 4);  // GL's own, as freeglut's saved state gives it back
}

void glutBitmapString(void* font, const unsigned char* string) {
  const BitmapFont* f = bitmap_font_of(font);
  if (f == nullptr || string == nullptr) return;
  gl11_pixel_storei(GL_UNPACK_ALIGNMENT, 1);
  float x = 0;  // how far this line has come: a newline goes back by it and down a line
  for (const unsigned char* c = string; *c != '\0'; ++c) {
    if (*c == '\n') {
      gl11_bitmap(0, 0, 0, 0, -x, static_cast<float>(-f->height), nullptr);
      x = 0;
    } else {
      draw_glyph(*f, *c);
      x += static_cast<float>(bitmap_width(*f, *c));
    }
  }
  gl11_pixel_storei(GL_UNPACK_ALIGNMENT, 4);
}

int glutBitmapWidth(void* font, int character) {
  const BitmapFont* f = bitmap_font_of(font);
  return f == nullptr ? 0 : bitmap_width(*f, character);
}

int glutBitmapLength(void* font, const unsigned char* string) {
  const BitmapFont* f = bitmap_font_of(font);
  return f == nullptr ? 0 : bitmap_length(*f, string);
}

int glutBitmapHeight(void* font) {
  const BitmapFont* f = bitmap_font_of(font);
  return f == nullptr ? 0 : f->height;
}
