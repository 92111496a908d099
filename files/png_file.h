// png_file.h - an RGB picture as the bytes of a PNG file, and GL's pixel rows as a picture's.
#pragma once

#include <string>
#include <vector>

// Why a width x height RGB picture cannot be encoded as PNG, whatever its pixels: it has none,
// or it is larger than the encoder's arithmetic can take (about 477 million pixels; 21845 x
// 21845 is the largest square). Empty when it can. Callers ask before reading the pixels back,
// so a picture too large never costs its gigabytes.
std::string png_size_refusal(int width, int height);

// width x height RGB pixels, rows top to bottom, encoded as PNG into png. False with why in
// error (nothing in png) when the size is refused, rgb does not hold exactly that many pixels,
// or the encoder fails.
bool png_bytes(int width, int height, const std::vector<unsigned char>& rgb, std::vector<unsigned char>& png,
               std::string& error);

// width x height pixels as glReadPixels gives them (rows bottom to top, channels bytes a pixel
// with red, green and blue first, no row padding) into rgb as pictures are written: RGB, rows
// top to bottom.
void rgb_top_down(const unsigned char* gl_rows, int width, int height, int channels,
                  std::vector<unsigned char>& rgb);
