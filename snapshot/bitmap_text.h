// bitmap_text.h - GLUT's 12-point Helvetica bitmap letters drawn at the raster position, as
// glutBitmapString draws them, without GLUT: freeglut's own calls refuse to run before
// glutInit, which needs an X display, while the letters themselves are plain data in libglut,
// which the build writes out as the tool's own table (snapshot/glut_font_table.cpp).
#pragma once

#include <string>

// A bitmap font as freeglut's tables lay it out: for each of `quantity` characters, a width
// byte followed by `height` rows of packed bits (or none).
struct BitmapFont {
  const char* name;
  int quantity;
  int height;
  const unsigned char* const* characters;
  float xorig, yorig;
};

// GLUT_BITMAP_HELVETICA_12's table, as libglut held it when the tool was built.
extern const BitmapFont helvetica12;

// Whether the letters could be found and look sound; false means text_width is 0 and
// draw_bitmap_text draws nothing.
bool bitmap_text_available();

// Width in pixels of text in those letters (glutBitmapLength).
int bitmap_text_width(const std::string& text);

// Draws text from the current raster position, which it advances (glutBitmapString, one line).
void draw_bitmap_text(const std::string& text);
