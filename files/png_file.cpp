// png_file.cpp - PNG encoding through stb_image_write (Debian's libstb carries its code) into
// memory, for callers that write the bytes themselves and check every write; GL's rows turned.
#include "files/png_file.h"

#include <stb_image_write.h>

#include <cstring>

namespace {

void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<unsigned char> png_bytes(int width, int height, const std::vector<unsigned char>& rgb) {
  std::vector<unsigned char> out;
  stbi_write_png_to_func(append, &out, width, height, 3, rgb.data(), width * 3);
  return out;
}

void rgb_top_down(const unsigned char* gl_rows, int width, int height, int channels,
                  std::vector<unsigned char>& rgb) {
  const size_t row = static_cast<size_t>(width) * 3;
  rgb.resize(row * height);
  for (int y = 0; y < height; ++y) {
    const unsigned char* in = gl_rows + static_cast<size_t>(height - 1 - y) * width * channels;
    unsigned char* out = &rgb[static_cast<size_t>(y) * row];
    if (channels == 3) {
      std::memcpy(out, in, row);
      continue;
    }
    for (int x = 0; x < width; ++x, in += channels, out += 3) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
}
