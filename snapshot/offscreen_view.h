// offscreen_view.h - drawing one view window's frame into an offscreen framebuffer of any
// size and reading its pixels back.
#pragma once

#include <string>
#include <vector>

// Renders a frame of the view window `view` (0 Front, 1 Side, 2 Perspective, as in window[])
// at size x size with the viewer's own myReshape and display, and returns its pixels as RGB
// rows from top to bottom. False with a message in error if the framebuffer cannot be made.
bool render_view_offscreen(int view, int size, std::vector<unsigned char>& rgb, std::string& error);
