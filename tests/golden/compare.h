// compare.h - a picture against its reference, allowing the rasteriser's noise and nothing more;
// shared by the golden tests (offscreen views) and golden_compare (the real windows, e2e).
#pragma once

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace golden {

// What the rasteriser may change between two runs and nothing more. Mesa's llvmpipe is exact on
// one machine; another CPU (another SIMD width) or Mesa build may round an interpolated colour
// differently by a level or two, and may flip the few pixels whose centres lie exactly on a
// triangle's edge, a number that grows with the picture's side. A real change of the scene
// moves whole edges or shades whole surfaces: hundreds of pixels, or far more than 3 levels.
constexpr int kChannelTolerance = 3;          // levels of 255, per channel
constexpr int kPixelsPerDifferingPixel = 2000;  // at most 1 pixel in 2000 beyond that: 20 at 200 x 200

// What a comparison allows: by default the rasteriser's noise above. Another renderer of the
// same scene (the OpenGL 1.1 layer over GLES) rounds edges and shading a little differently and
// is held to a looser bound.
struct Tolerance {
  int channel = kChannelTolerance;                      // levels of 255, per channel
  int pixels_per_differing = kPixelsPerDifferingPixel;  // at most 1 pixel in this many beyond it
};

inline int max_differing_pixels(int width, int height, const Tolerance& t = {}) {
  return width * height / t.pixels_per_differing;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows top to bottom
};

// Reads a PNG as RGB; false if it cannot.
inline bool read_png(const std::string& path, Picture& picture) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
  if (!data) return false;
  picture.rgb.assign(data, data + size_t(picture.width) * picture.height * 3);
  stbi_image_free(data);
  return true;
}

struct Comparison {
  Tolerance tolerance;
  int differing = 0;                // pixels with a channel beyond tolerance.channel
  int largest = 0;                  // largest channel difference anywhere
  std::vector<unsigned char> diff;  // the reference dimmed, differing pixels in red
  bool passes(int width, int height) const {
    return differing <= max_differing_pixels(width, height, tolerance);
  }
};

// Both pictures must have the same size.
inline Comparison compare(const std::vector<unsigned char>& want, const std::vector<unsigned char>& got,
                          const Tolerance& tolerance = {}) {
  Comparison c;
  c.tolerance = tolerance;
  c.diff.resize(want.size());
  for (size_t p = 0; p + 2 < want.size() && p + 2 < got.size(); p += 3) {
    int worst = 0;
    for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(want[p + k]) - int(got[p + k])));
    c.largest = std::max(c.largest, worst);
    const bool beyond = worst > tolerance.channel;
    c.differing += beyond;
    const unsigned char grey = static_cast<unsigned char>((want[p] + want[p + 1] + want[p + 2]) / 9);
    c.diff[p] = beyond ? 255 : grey;
    c.diff[p + 1] = beyond ? 0 : grey;
    c.diff[p + 2] = beyond ? 0 : grey;
  }
  return c;
}

// "N pixels differ from REF by more than 3 levels (at most M may), largest difference L".
inline std::string describe(const Comparison& c, const std::string& reference, int width, int height) {
  return std::to_string(c.differing) + " pixels differ from " + reference + " by more than " +
         std::to_string(c.tolerance.channel) + " levels (at most " +
         std::to_string(max_differing_pixels(width, height, c.tolerance)) + " may), largest difference " +
         std::to_string(c.largest);
}

}  // namespace golden
