// png_file.cpp - PNG encoding through stb_image_write (Debian's libstb carries its code) into
// memory, for callers that write the bytes themselves and check every write; GL's rows turned.
#include "files/png_file.h"

#include <stb_image_write.h>

#include <cstring>
#include <string>

namespace {

// stb's encoder (Debian's libstb carries it compiled) counts its buffers in int. It filters the
// rows into one block of (3 width + 1) x height bytes, and deflates that into a buffer that
// grows from 2 bytes to 2 n + 1, so the largest it can reach is the last such n an int holds;
// its fixed-code deflate writes up to 9 bits a byte (it falls back to stored blocks only after),
// with a few bytes of header, block end and checksum. Past either limit it writes an empty
// file or overruns its buffer, so a picture is refused before it gets there.
constexpr long long kIntMax = 2147483647;
constexpr long long kDeflateOverhead = 16;

constexpr long long largest_deflate_buffer() {
  long long n = 2;
  while (2 * n + 1 <= kIntMax) n = 2 * n + 1;
  return n;
}

bool encodable(int width, int height) {
  const long long row = 3LL * width + 1;  // a filter byte, then the pixels
  if (height > kIntMax / row) return false;
  const long long filtered = row * height;
  return (9 * filtered + 7) / 8 + kDeflateOverhead < largest_deflate_buffer();
}

// The largest square the encoder takes, for the message.
int largest_square() {
  int low = 1, high = 65536;  // low fits, high does not
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (encodable(middle, middle) ? low : high) = middle;
  }
  return low;
}

void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::string png_size_refusal(int width, int height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width < 1 || height < 1) return "a " + size + " picture has no pixels";
  if (encodable(width, height)) return "";
  const int square = largest_square();
  return size + " pixels is too large to encode as PNG (at most about " +
         std::to_string(1LL * square * square / 1000000) + " million pixels, e.g. " + std::to_string(square) +
         " x " + std::to_string(square) + ")";
}

bool png_bytes(int width, int height, const std::vector<unsigned char>& rgb, std::vector<unsigned char>& png,
               std::string& error) {
  png.clear();
  error = png_size_refusal(width, height);
  if (!error.empty()) return false;
  if (rgb.size() != static_cast<size_t>(width) * height * 3) {
    error = "the pixels do not fill a " + std::to_string(width) + " x " + std::to_string(height) + " picture";
    return false;
  }
  if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3) || png.empty()) {
    png.clear();
    error = "the PNG encoder failed on a " + std::to_string(width) + " x " + std::to_string(height) +
            " picture (out of memory?)";
    return false;
  }
  return true;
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
