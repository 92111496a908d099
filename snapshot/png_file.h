// png_file.h - writing an RGB picture as a PNG file.
#pragma once

#include <string>
#include <vector>

// Writes size x size RGB pixels (rows top to bottom) to path. The file appears whole or not at
// all: it is written under a temporary name beside path and renamed into place.
bool write_png(const std::string& path, int size, const std::vector<unsigned char>& rgb, std::string& error);
