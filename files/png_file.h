// png_file.h - an RGB picture as a PNG file, or as the bytes of one.
#pragma once

#include <string>
#include <vector>

// width x height RGB pixels, rows top to bottom, encoded as PNG.
std::vector<unsigned char> png_bytes(int width, int height, const std::vector<unsigned char>& rgb);

// Writes size x size RGB pixels (rows top to bottom) to path. The file appears whole or not at
// all: it is written under a temporary name beside path and renamed into place.
bool write_png(const std::string& path, int size, const std::vector<unsigned char>& rgb, std::string& error);
