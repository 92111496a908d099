// film.cpp - frame times, clock text and tiling: pure arithmetic, tested without GL.
#include "snapshot/film.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Steps are counted with this much slack, so that 0 to 24 in steps of 0.1 ends on 24 even
// though 240 tenths in binary fall a hair short or long of it.
constexpr double kStepSlack = 1e-9;

}  // namespace

double film_span(double from, double to) { return to >= from ? to - from : to + 24 - from; }

long film_frame_count(double from, double to, double step, long frames) {
  if (frames > 0) return frames;
  double steps = std::floor(film_span(from, to) / step + kStepSlack);
  if (!(steps < MAX_FILM_FRAMES)) return MAX_FILM_FRAMES + 1;
  return static_cast<long>(steps) + 1;
}

float film_frame_time(double from, double to, double step, long frames, long k) {
  double offset;
  if (frames > 0) {
    // The last frame is exactly `to`, not a rounding of it.
    offset = frames == 1 ? 0 : k == frames - 1 ? film_span(from, to) : film_span(from, to) * k / (frames - 1);
  } else {
    offset = std::fmin(k * step, film_span(from, to));
  }
  double t = from + offset;
  if (t > 24) t -= 24;
  return static_cast<float>(std::fmin(24.0, std::fmax(0.0, t)));
}

std::string clock_text(float hours) {
  int minutes = static_cast<int>(std::lround(std::fmin(24.0, std::fmax(0.0, static_cast<double>(hours))) * 60));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 100, minutes % 60);
  return text;
}

int tiled_width(int count, int size) { return count * size + std::max(0, count - 1) * TILE_DIVIDER; }

std::vector<unsigned char> tile_views(const std::vector<std::vector<unsigned char>>& views,
                                      const std::vector<std::vector<unsigned char>>& captions, int size) {
  const int count = static_cast<int>(views.size());
  const size_t row = static_cast<size_t>(tiled_width(count, size)) * 3, tile_row = static_cast<size_t>(size) * 3;
  const size_t step = static_cast<size_t>(size + TILE_DIVIDER) * 3;  // from one tile's left edge to the next's
  std::vector<unsigned char> out(row * (CAPTION_HEIGHT + size));
  for (int v = 0; v < count; ++v) {
    for (int y = 0; y < CAPTION_HEIGHT; ++y)
      std::memcpy(&out[y * row + v * step], &captions[v][y * tile_row], tile_row);
    for (int y = 0; y < size; ++y)
      std::memcpy(&out[(CAPTION_HEIGHT + y) * row + v * step], &views[v][y * tile_row], tile_row);
    if (v + 1 == count) break;
    for (int y = 0; y < CAPTION_HEIGHT + size; ++y)
      for (int x = 0; x < TILE_DIVIDER; ++x)
        std::memcpy(&out[y * row + v * step + tile_row + x * 3], TILE_DIVIDER_RGB, 3);
  }
  return out;
}
