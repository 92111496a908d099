// raster.h - the raster position and glBitmap's pixels, as GL 1.1 computes them: the position
// carried through the model-view, the projection and the viewport to window coordinates; a
// bitmap's set bits as the window pixels they colour. Pure: no GL context needed. Internal to
// the layer (raster.cpp draws with it).
#pragma once

#include <vector>

#include "gl11/matrix.h"

namespace gl11 {

struct RasterPosition {
  bool valid = true;          // false once a position fell outside the view volume
  float window[3] = {0, 0, 0};  // window x, y (pixels from the lower left) and depth (0 to 1)
  float color[4] = {1, 1, 1, 1};  // the current colour when it was set
};

// (x, y, z, 1) through modelview and projection, then the viewport (x, y, width, height) and
// the depth range [0, 1]; invalid when the point lies outside the clip volume.
RasterPosition raster_position(const Mat4& modelview, const Mat4& projection, const int viewport[4], float x,
                               float y, float z);

struct Pixel {
  int x, y;  // window pixels from the lower left
};

// The pixels a width x height bitmap (rows from the bottom, each row's bits most significant
// first, rows starting on alignment-byte boundaries) colours with its origin (xorig, yorig)
// at window position (x, y): GL puts its lower left at floor(x - xorig), floor(y - yorig), and
// Mesa adds 0.0001 before the floor.
std::vector<Pixel> bitmap_pixels(int width, int height, float xorig, float yorig, float x, float y,
                                 const unsigned char* bits, int alignment);

}  // namespace gl11
