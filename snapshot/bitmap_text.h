// bitmap_text.h - GLUT's 12-point Helvetica bitmap letters drawn at the raster position, as
// glutBitmapString draws them, without GLUT: freeglut's own calls refuse to run before
// glutInit, which needs an X display, while the letters themselves are plain data in libglut.
#pragma once

#include <string>

// Whether the letters could be found and look sound; false means text_width is 0 and
// draw_bitmap_text draws nothing.
bool bitmap_text_available();

// Width in pixels of text in those letters (glutBitmapLength).
int bitmap_text_width(const std::string& text);

// Draws text from the current raster position, which it advances (glutBitmapString, one line).
void draw_bitmap_text(const std::string& text);
