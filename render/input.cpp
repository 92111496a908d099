// input.cpp - the view windows' keyboard and mouse callbacks.
// Escape ends the program, G opens or hides the "Scene Graph" window where there is one; any
// mouse button event redraws all three views.
#include <cstdlib>

#include "render/input.h"
#include "render/view_windows.h"

namespace {
constexpr unsigned char kEscape = 27;
}

void (*graph_key_action)() = nullptr;

// Keyboard callback of a view window: Escape exits with status 0; G opens or hides the "Scene
// Graph" window where the viewer has one; every other key is ignored.
void keyboard(unsigned char key, int /*x*/, int /*y*/) {
  if (key == kEscape) std::exit(0);
  if ((key == 'g' || key == 'G') && graph_key_action != nullptr) graph_key_action();
}

// Mouse callback of a view window: every press and every release redraws the three views.
void mouse(int /*button*/, int /*state*/, int /*x*/, int /*y*/) { refresh(); }

// Marks the Front, Side and Perspective windows for redisplay, in that order; leaves the
// Perspective window current.
void refresh() { post_view_redisplays(); }
