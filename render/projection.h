// projection.h - the arithmetic of the views' projections, free of GL: the zoom factor of a
// view, the orthographic bounds of a window and the largest window the renderer draws whole.
// display and myReshape call these and keep
// their own names and effects; the glTF export frames its cameras with the same numbers.
#pragma once

#include <optional>

// Scale factor for a view's zoom: 1 + z above 0, 1 + z / 5 below; none at exactly 0.
std::optional<float> zoom_factor(float zoom);

struct OrthoBounds {
  double left, right, bottom, top, near_plane, far_plane;
};

// Orthographic volume for a w x h window: the shorter side spans -5..5, the longer is widened
// to keep pixels square, depth -25..25. None for a window without area.
std::optional<OrthoBounds> ortho_bounds(int w, int h);

struct WindowSize {
  int width, height;
};

// The size a w x h window is given back when a side passes what the renderer draws (max_w x
// max_h, GL_MAX_VIEWPORT_DIMS): beyond it GL cuts the viewport, and the view would fill a
// corner only. None when the window fits, or the limit is unknown (not above 0).
std::optional<WindowSize> size_within_viewport(int w, int h, int max_w, int max_h);
