// reset.cpp - the Perspective view's "Reset": its turn, zoom and pan back to none. It is the
// scene state's own, so the panel that calls it needs nothing that draws.
#include "scene/reset.h"

#include "scene/state.h"

void resetPerspective(int /*id*/) {
  for (int i = 0; i < 16; ++i) view_rotate[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  perspective_zoom = 0;
  perspective_view[0] = perspective_view[1] = 0;
}
