// raster_pixels.cpp - the raster position and a bitmap's pixels, as GL computes them (raster.h).
#include <cmath>

#include "gl11/raster.h"

namespace gl11 {

RasterPosition raster_position(const Mat4& modelview, const Mat4& projection, const int viewport[4], float x,
                               float y, float z) {
  RasterPosition r;
  const std::array<float, 4> eye = transform(modelview, x, y, z, 1.0f);
  const std::array<float, 4> clip = transform(projection, eye[0], eye[1], eye[2], eye[3]);
  const float w = clip[3];
  for (int k = 0; k < 3; ++k)
    if (!(clip[k] >= -w && clip[k] <= w)) r.valid = false;
  if (!r.valid || w == 0.0f) {
    r.valid = false;
    return r;
  }
  // As Mesa: the reciprocal of w multiplied on, then its viewport scale and translation (a
  // position on a pixel's edge falls on the side Mesa's rounding puts it).
  const float inverse_w = 1.0f / w;
  const float ndc[3] = {clip[0] * inverse_w, clip[1] * inverse_w, clip[2] * inverse_w};
  const float half_w = viewport[2] * 0.5f, half_h = viewport[3] * 0.5f;
  r.window[0] = ndc[0] * half_w + (viewport[0] + half_w);
  r.window[1] = ndc[1] * half_h + (viewport[1] + half_h);
  r.window[2] = ndc[2] * 0.5f + 0.5f;
  return r;
}

std::vector<Pixel> bitmap_pixels(int width, int height, float xorig, float yorig, float x, float y,
                                 const unsigned char* bits, int alignment) {
  std::vector<Pixel> out;
  if (width <= 0 || height <= 0 || bits == nullptr) return out;
  const int row_bytes = ((width + 7) / 8 + alignment - 1) / alignment * alignment;
  // Mesa's nudge before the floor: a position a rounding below a pixel's edge (text at y = 80 of
  // a 96 pixel window lands at 15.999996) starts on that edge's pixel, as on the desktop.
  constexpr float kEpsilon = 0.0001f;
  const int left = static_cast<int>(std::floor(x + kEpsilon - xorig));
  const int bottom = static_cast<int>(std::floor(y + kEpsilon - yorig));
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      if (bits[row * row_bytes + col / 8] & (0x80 >> (col % 8))) out.push_back({left + col, bottom + row});
  return out;
}

}  // namespace gl11
