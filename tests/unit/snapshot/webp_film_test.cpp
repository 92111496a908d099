// webp_film_test.cpp - films encoded on worker threads decode to exactly the frames given, in
// order and with their times: frames that change only a small patch (at odd coordinates, at the
// edges), frames equal to the one before (which lengthen it), many frames in flight at once,
// and several films filling at the same time. Lossy films keep their frame count and times. A
// frame lengthened past what a WebP frame can last is written as several, adding up to it.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "snapshot/webp_film.h"

namespace {

using Pixels = std::vector<unsigned char>;

struct Decoded {
  std::vector<std::pair<Pixels, int>> frames;  // RGB, and the time the frame ends
  int width = 0, height = 0;
};

Decoded decode(const std::vector<unsigned char>& bytes) {
  Decoded out;
  WebPData data = {bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  EXPECT_NE(decoder, nullptr) << "the film does not decode";
  if (!decoder) return out;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  out.width = static_cast<int>(info.canvas_width);
  out.height = static_cast<int>(info.canvas_height);
  uint8_t* rgba = nullptr;
  int end = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder) && WebPAnimDecoderGetNext(decoder, &rgba, &end)) {
    Pixels rgb;
    for (int i = 0; i < out.width * out.height; ++i) rgb.insert(rgb.end(), rgba + 4 * i, rgba + 4 * i + 3);
    out.frames.emplace_back(std::move(rgb), end);
  }
  WebPAnimDecoderDelete(decoder);
  return out;
}

// A frame of noise (hard to compress, so nothing is hidden by luck), seeded.
Pixels noise(int width, int height, unsigned seed) {
  Pixels p(static_cast<size_t>(width) * height * 3);
  for (unsigned char& c : p) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<unsigned char>(seed >> 16);
  }
  return p;
}

// The frame with the rectangle (x, y, w, h) painted one colour.
Pixels with_patch(Pixels p, int width, int x, int y, int w, int h, unsigned char value) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      for (int k = 0; k < 3; ++k) p[(static_cast<size_t>(j) * width + i) * 3 + k] = static_cast<unsigned char>(value + k);
  return p;
}

constexpr int kW = 37, kH = 23, kMs = 40;

// The frames a film is given, and what the decoded film must show: each distinct frame, ending
// at its time (equal neighbours merge into one longer frame).
struct Case {
  const char* name;
  std::vector<Pixels> given;
  std::vector<std::pair<size_t, int>> shown;  // index into given, end time
};

std::vector<Case> cases() {
  const Pixels a = noise(kW, kH, 1);
  std::vector<Case> c;
  c.push_back({"a patch at odd coordinates", {a, with_patch(a, kW, 5, 7, 3, 1, 9)}, {{0, 40}, {1, 80}}});
  c.push_back({"the last column and row", {a, with_patch(a, kW, kW - 1, kH - 1, 1, 1, 200)}, {{0, 40}, {1, 80}}});
  c.push_back({"the first pixel only", {a, with_patch(a, kW, 0, 0, 1, 1, 77)}, {{0, 40}, {1, 80}}});
  c.push_back({"equal frames lengthen the one before", {a, a, a, with_patch(a, kW, 11, 3, 4, 4, 50)},
               {{0, 120}, {3, 160}}});
  c.push_back({"a change, then back", {a, with_patch(a, kW, 20, 10, 5, 5, 1), a}, {{0, 40}, {1, 80}, {2, 120}}});
  // Many frames in flight: each a different patch over the last.
  Case many{"forty frames, each changing a little", {}, {}};
  Pixels p = a;
  for (int k = 0; k < 40; ++k) {
    p = with_patch(p, kW, (k * 7) % (kW - 4), (k * 5) % (kH - 3), 1 + k % 4, 1 + k % 3, static_cast<unsigned char>(k * 6));
    many.given.push_back(p);
    many.shown.push_back({static_cast<size_t>(k), kMs * (k + 1)});
  }
  c.push_back(many);
  return c;
}

TEST(WebpFilm, LosslessFilmsDecodeToTheirFramesExactly) {
  const std::vector<Case> all = cases();
  // All films fill at once, as the tool fills one per view, sharing the workers.
  std::vector<std::unique_ptr<WebpFilm>> films;
  for (size_t i = 0; i < all.size(); ++i) films.push_back(std::make_unique<WebpFilm>(kW, kH, kMs, -1));
  std::string error;
  for (size_t k = 0; k < 40; ++k)
    for (size_t i = 0; i < all.size(); ++i)
      if (k < all[i].given.size()) {
        ASSERT_TRUE(films[i]->add(all[i].given[k], error)) << error;
      }
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].name);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(films[i]->finish(bytes, error)) << error;
    const Decoded d = decode(bytes);
    EXPECT_EQ(d.width, kW);
    EXPECT_EQ(d.height, kH);
    ASSERT_EQ(d.frames.size(), all[i].shown.size());
    for (size_t f = 0; f < d.frames.size(); ++f) {
      EXPECT_TRUE(d.frames[f].first == all[i].given[all[i].shown[f].first]) << "frame " << f << " differs";
      EXPECT_EQ(d.frames[f].second, all[i].shown[f].second) << "frame " << f;
    }
  }
}

TEST(WebpFilm, LossyFilmsKeepTheirFramesAndTimes) {
  WebpFilm film(kW, kH, kMs, 80);
  std::string error;
  const Pixels a = noise(kW, kH, 2);
  for (const Pixels& p : {a, with_patch(a, kW, 3, 3, 10, 10, 0), a})
    ASSERT_TRUE(film.add(p, error)) << error;
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(film.finish(bytes, error)) << error;
  const Decoded d = decode(bytes);
  ASSERT_EQ(d.frames.size(), 3u);
  for (int f = 0; f < 3; ++f) EXPECT_EQ(d.frames[f].second, kMs * (f + 1));
  // Lossy, yet the patch shows: its middle is near black in the second frame only.
  const size_t middle = (static_cast<size_t>(8) * kW + 8) * 3;
  EXPECT_LT(d.frames[1].first[middle], 40);
  EXPECT_FALSE(d.frames[1].first == d.frames[2].first);
}

TEST(WebpFilm, OneFrameIsAStillAndNoFrameIsRefused) {
  std::string error;
  {
    WebpFilm film(kW, kH, kMs, -1);
    ASSERT_TRUE(film.add(noise(kW, kH, 3), error)) << error;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(film.finish(bytes, error)) << error;
    const Decoded d = decode(bytes);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_TRUE(d.frames[0].first == noise(kW, kH, 3));
  }
  WebpFilm empty(kW, kH, kMs, -1);
  std::vector<unsigned char> bytes;
  EXPECT_FALSE(empty.finish(bytes, error));
  EXPECT_NE(error.find("at least one frame"), std::string::npos) << error;
}

// The pieces a frame's time is written in: one up to the limit, then the fewest that fit, as
// even as whole milliseconds allow, adding up to the time.
TEST(WebpFilm, LongFramesSplitIntoTheFewestEvenPieces) {
  constexpr long long kMax = WEBP_MAX_FRAME_MS;
  static_assert(kMax == 16777215, "WebP's duration field has 24 bits");
  const struct {
    long long ms;
    size_t pieces;
  } cases[] = {{1, 1},           {40, 1},           {kMax - 1, 1},      {kMax, 1},
               {kMax + 1, 2},    {2 * kMax, 2},     {2 * kMax + 1, 3},  {281 * 60000LL, 2},
               {500 * 60000LL, 2}, {10000 * 60000LL, 36}, {3 * kMax + 2, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ms) + " ms");
    const std::vector<int> d = webp_frame_durations(c.ms);
    ASSERT_EQ(d.size(), c.pieces);
    EXPECT_EQ(std::accumulate(d.begin(), d.end(), 0LL), c.ms);
    const auto [shortest, longest] = std::minmax_element(d.begin(), d.end());
    EXPECT_LE(*longest, kMax);
    EXPECT_GE(*shortest, 1);
    EXPECT_LE(*longest - *shortest, 1);
  }
}

// Equal frames merged past a WebP frame's limit (a night of minute-long frames): the film is
// written, every frame in it within the limit, and it shows each picture for as long as it was
// given, the longest stretch too.
TEST(WebpFilm, EqualFramesPastTheLimitStillMakeAFilm) {
  constexpr int kMinute = 60000;
  const Pixels night = noise(kW, kH, 4), dawn = with_patch(night, kW, 2, 2, 6, 6, 120);
  const struct {
    const char* name;
    int nights;  // equal frames before the change
  } cases[] = {{"just under the limit", 279}, {"just past it", 280}, {"past it twice over", 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WebpFilm film(kW, kH, kMinute, -1);
    std::string error;
    for (int k = 0; k < c.nights; ++k) ASSERT_TRUE(film.add(night, error)) << error;
    ASSERT_TRUE(film.add(dawn, error)) << error;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(film.finish(bytes, error)) << error;
    const Decoded d = decode(bytes);
    ASSERT_GE(d.frames.size(), 2u);
    int start = 0;
    for (size_t f = 0; f < d.frames.size(); ++f) {
      EXPECT_LE(d.frames[f].second - start, WEBP_MAX_FRAME_MS) << "frame " << f;
      const bool last = f + 1 == d.frames.size();
      EXPECT_TRUE(d.frames[f].first == (last ? dawn : night)) << "frame " << f << " shows the wrong picture";
      start = d.frames[f].second;
    }
    EXPECT_EQ(d.frames[d.frames.size() - 2].second, c.nights * kMinute) << "the night ends at the wrong time";
    EXPECT_EQ(d.frames.back().second, (c.nights + 1) * kMinute);
  }
}

}  // namespace
