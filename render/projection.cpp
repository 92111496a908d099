// projection.cpp - the zoom factor and the orthographic bounds, in the precision the frame
// hands them to OpenGL (glScalef's float, glOrtho's doubles).
#include "render/projection.h"

std::optional<float> zoom_factor(float zoom) {
  if (zoom > 0) return 1 + zoom;
  if (zoom < 0) return static_cast<float>(1 + zoom / 5.0);
  return std::nullopt;
}

std::optional<OrthoBounds> ortho_bounds(int w, int h) {
  // A minimised or collapsed window has no aspect ratio; its bounds would be infinite.
  if (w <= 0 || h <= 0) return std::nullopt;
  if (w <= h) return OrthoBounds{-5.0, 5.0, -5.0 * h / w, 5.0 * h / w, -25.0, 25.0};
  return OrthoBounds{-5.0 * w / h, 5.0 * w / h, -5.0, 5.0, -25.0, 25.0};
}
