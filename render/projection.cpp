// projection.cpp - the zoom factor and the orthographic bounds, in the precision the frame
// hands them to OpenGL (glScalef's float, glOrtho's doubles), and the viewport's limit.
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

std::optional<WindowSize> size_within_viewport(int w, int h, int max_w, int max_h) {
  const bool too_wide = max_w > 0 && w > max_w;
  const bool too_tall = max_h > 0 && h > max_h;
  if (!too_wide && !too_tall) return std::nullopt;
  return WindowSize{too_wide ? max_w : w, too_tall ? max_h : h};
}
