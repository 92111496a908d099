// font.cpp - the panels' TrueType font and the screen's density (see font.h).
#include "glui/font.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <imgui.h>
#include <unistd.h>

#include "glui/style.h"

float glui_screen_scale(int pixels, int millimetres) {
  if (pixels <= 0 || millimetres <= 0) return 1.0f;
  double dpi = pixels * 25.4 / millimetres;
  double quarters = std::round(dpi / 96.0 * 4.0) / 4.0;
  return static_cast<float>(std::fmin(std::fmax(quarters, 1.0), 4.0));
}

namespace {

// Each panel has its own atlas (its own GL context needs its own texture), but a file is read,
// and a missing one reported, once per process. Never freed: atlases keep pointing into it.
const std::vector<char>* font_file(const char* path) {
  using Files = std::map<std::string, std::vector<char>>;
  static Files& files = *new Files;
  auto found = files.find(path);
  if (found == files.end()) {
    std::vector<char>& bytes = files[path];
    std::ifstream in(path, std::ios::binary);
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.empty())
      std::fprintf(stderr, "glui: cannot read the font %s; using the built-in font\n", path);
    found = files.find(path);
  }
  return found->second.empty() ? nullptr : &found->second;
}

}  // namespace

const char* glui_font_file(const char* const* paths, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (access(paths[i], R_OK) == 0) return paths[i];
  return paths[0];
}

bool glui_load_font(ImFontAtlas* atlas, const char* path, float pixels) {
  const std::vector<char>* bytes = font_file(path);
  if (bytes) {
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;
    cfg.OversampleH = cfg.OversampleV = 1;
    cfg.PixelSnapH = true;  // whole-pixel glyph positions: crisp stems at small sizes
    void* data = const_cast<char*>(bytes->data());
    if (atlas->AddFontFromMemoryTTF(data, static_cast<int>(bytes->size()), pixels, &cfg)) return true;
  }
  ImFontConfig cfg;
  cfg.SizePixels = std::round(13.0f * pixels / glui_style::kFontPixels);  // the built-in one is 13 px
  atlas->AddFontDefault(&cfg);
  return false;
}
