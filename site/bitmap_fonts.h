// bitmap_fonts.h - GLUT's two bitmap fonts the "Scene Graph" window writes with, for the page,
// whose GLUT has no X server to take them from: GLUT_BITMAP_8_BY_13 and
// GLUT_BITMAP_HELVETICA_12, in freeglut's layout (each glyph its advance, then its rows from the
// bottom in a box the font's height tall), made at build time from the X11 core fonts freeglut's
// were made from (scripts/pcf_glyphs.py; Debian's xfonts-base and xfonts-75dpi).
// Depends on: nothing (pure data and arithmetic; the page's GLUT draws them, site/glut_fonts.cpp).
#pragma once

struct BitmapFont {
  int height;  // rows of every glyph's box
  int xorig, yorig;  // the origin in the box: the baseline is yorig rows above its bottom
  const unsigned char* characters[256];  // [advance, rows...]; null for a code the font lacks
};

extern const BitmapFont bitmap_font_8_by_13;
extern const BitmapFont bitmap_font_helvetica_12;

// The font a GLUT font handle names (GLUT_BITMAP_8_BY_13, GLUT_BITMAP_HELVETICA_12); null for
// any other.
const BitmapFont* bitmap_font_of(const void* glut_font);

// How far character c moves the raster position: 0 for a code the font lacks.
int bitmap_width(const BitmapFont& font, int c);
// How wide text is: its characters' advances, its widest line when it holds newlines.
int bitmap_length(const BitmapFont& font, const unsigned char* text);
