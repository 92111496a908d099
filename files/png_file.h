// png_file.h - an RGB picture as the bytes of a PNG file, and GL's pixel rows as a picture's.
#pragma once

#include <vector>

// width x height RGB pixels, rows top to bottom, encoded as PNG.
std::vector<unsigned char> png_bytes(int width, int height, const std::vector<unsigned char>& rgb);

// width x height pixels as glReadPixels gives them (rows bottom to top, channels bytes a pixel
// with red, green and blue first, no row padding) into rgb as pictures are written: RGB, rows
// top to bottom.
void rgb_top_down(const unsigned char* gl_rows, int width, int height, int channels,
                  std::vector<unsigned char>& rgb);
