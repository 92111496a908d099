// font.h - the panels' text: DejaVu Sans rasterised at the screen's density, or Dear ImGui's
// built-in font when the file is missing. Internal to glui/.
#pragma once

#include <cstddef>

struct ImFontAtlas;

// How much larger than on a 96-dpi screen text and spacing are drawn, from the screen's size in
// pixels and millimetres: the density over 96 dpi in quarter steps, 1 to 4 (1 when the size in
// millimetres is unknown). Desktops scale in such steps, so 100 dpi stays 1 and 192 dpi is 2.
float glui_screen_scale(int pixels, int millimetres);

// The first of the count paths that can be read, else the first of them (whose miss
// glui_load_font then tells).
const char* glui_font_file(const char* const* paths, size_t count);

// Adds the font at path, size pixels, to atlas and returns true; when the file cannot be read,
// adds the built-in font instead (13 px where the TrueType one would be 15) and returns false;
// the first miss of a file is told in one line on stderr.
bool glui_load_font(ImFontAtlas* atlas, const char* path, float pixels);
