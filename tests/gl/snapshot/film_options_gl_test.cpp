// film_options_gl_test.cpp - every option of teaparty-snapshot's films, read back from the files
// it writes: a lossy film (--quality) decoded frame by frame is close to the stills at its times,
// not equal to them, and smaller than the lossless film of the same stretch, the lower quality
// the smaller; each frame of the file lasts --frame-ms, and a night of long frames that merge
// past what a WebP frame can last is still a film of the right length; --frames-dir holds
// exactly the film's frames as numbered PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "snapshot/snapshot_options.h"
#include "snapshot/webp_film.h"
#include "tests/gl/snapshot/snapshot_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSize = 64;
const char* const kViews[] = {"front", "side", "perspective"};

using Rgb = std::vector<unsigned char>;

// A film the tool wrote, whose canvas must be kSize square.
Film read_film_of_size(const std::string& path) {
  const Film film = read_film(path);
  EXPECT_EQ(film.width, kSize) << path;
  EXPECT_EQ(film.height, kSize) << path;
  return film;
}

// A picture the tool wrote, which must be kSize square.
Rgb read_png(const std::string& path) {
  const Picture p = png_picture(path);
  if (p.rgb.empty()) return {};
  EXPECT_EQ(p.width, kSize) << path;
  EXPECT_EQ(p.height, kSize) << path;
  return p.rgb;
}

// How far a picture is from another: the mean of every channel's difference, in levels.
double mean_difference(const Rgb& a, const Rgb& b) {
  if (a.size() != b.size() || a.empty()) return 1e9;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
  return sum / double(a.size());
}

class FilmOptions : public SnapshotRunTest {
 protected:
  // The tool on a command line at kSize, into dir_/out; returns the output folder.
  std::string run(std::vector<std::string> words, const std::string& out) {
    const std::string folder = dir_ + "/" + out;
    words.insert(words.begin(), {"--size", std::to_string(kSize), "--out", folder});
    run_snapshot(words);
    return folder;
  }
};

}  // namespace

// Three frames of the morning, 7, 9 and 11 h, whose stills differ from each other by 20 levels
// or more on average (sky, sun and shading): at quality 80 each frame is within a few levels of
// the still at its time, nearer to it than to the others, but not equal to it, and the file is
// smaller than the lossless one; at quality 10 smaller still, and further off. (At 64 pixels
// quality 80 is measured 2 to 6 levels off, quality 10 4 to 10.)
TEST_F(FilmOptions, LossyFilmIsCloseToTheStillsNotEqualAndSmaller) {
  const std::vector<std::string> film = {"--from", "7", "--to", "11", "--frames", "3"};
  auto with = [&](std::vector<std::string> extra) {
    extra.insert(extra.begin(), film.begin(), film.end());
    return extra;
  };
  const std::string lossless = run(film, "lossless");
  const std::string good = run(with({"--quality", "80"}), "quality-80");
  const std::string poor = run(with({"--quality", "10"}), "quality-10");
  const char* const times[] = {"7", "9", "11"};
  std::string stills[3];
  for (int k = 0; k < 3; ++k) stills[k] = run({"--time", times[k]}, std::string("still-") + times[k]);

  for (const char* view : kViews) {
    SCOPED_TRACE(view);
    const std::string name = std::string("/") + view + ".webp";
    const Film exact = read_film_of_size(lossless + name);
    const Film lossy = read_film_of_size(good + name);
    const Film rough = read_film_of_size(poor + name);
    ASSERT_EQ(exact.frames.size(), 3u);
    ASSERT_EQ(lossy.frames.size(), 3u);
    ASSERT_EQ(rough.frames.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(std::string("frame at ") + times[k] + " h");
      Rgb still[3];
      for (int j = 0; j < 3; ++j) still[j] = read_png(stills[j] + "/" + view + ".png");
      EXPECT_TRUE(exact.frames[k] == still[k]) << "the lossless frame is not the still";
      const double good_off = mean_difference(lossy.frames[k], still[k]);
      const double poor_off = mean_difference(rough.frames[k], still[k]);
      EXPECT_GT(good_off, 0) << "the quality-80 frame is the still itself: the film is not lossy";
      EXPECT_LT(good_off, 8) << "the quality-80 frame is far from the still";
      EXPECT_LT(poor_off, 16) << "the quality-10 frame is far from the still";
      EXPECT_GT(poor_off, good_off) << "quality 10 is as close to the still as quality 80";
      for (int j = 0; j < 3; ++j) {
        if (j == k) continue;
        EXPECT_LT(good_off, mean_difference(lossy.frames[k], still[j]))
            << "the quality-80 frame is nearer to the still at " << times[j] << " h";
      }
    }
    EXPECT_LT(lossy.bytes, exact.bytes * 9 / 10) << "quality 80: " << lossy.bytes << " bytes, lossless "
                                                  << exact.bytes;
    EXPECT_LT(rough.bytes, lossy.bytes) << "quality 10: " << rough.bytes << " bytes, quality 80 " << lossy.bytes;
  }
}

// Each frame of the file lasts what --frame-ms says, the shortest and the longest allowed too;
// without it, the default.
TEST_F(FilmOptions, EveryFrameLastsTheFrameMsGiven) {
  const struct {
    const char* frame_ms;  // nullptr: not given
    int want;
  } cases[] = {{nullptr, DEFAULT_FRAME_MS}, {"1", 1}, {"37", 37}, {"250", 250}, {"60000", 60000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame_ms ? std::string("--frame-ms ") + c.frame_ms : std::string("no --frame-ms"));
    std::vector<std::string> words = {"--view", "side", "--from", "6", "--to", "18", "--frames", "4"};
    if (c.frame_ms) words.insert(words.end(), {"--frame-ms", c.frame_ms});
    const std::string out = run(words, std::string("ms-") + (c.frame_ms ? c.frame_ms : "default"));
    const Film film = read_film_of_size(out + "/side.webp");
    EXPECT_EQ(film.frames.size(), 4u);
    EXPECT_EQ(film.durations_ms, std::vector<int>(4, c.want));
  }
}

// Night frames are all alike and merge into one: at a minute a frame, 500 frames from midnight
// to 08:00 make a night longer than a WebP frame can last. The film is still written, no frame
// in it too long, and at the middle of each minute it shows that minute's frame (as
// --frames-dir wrote it), up to the end at 500 minutes.
TEST_F(FilmOptions, ANightLongerThanAWebpFrameIsStillAFilm) {
  const std::string out = dir_ + "/night", frames_dir = dir_ + "/night-frames";
  constexpr int kFrames = 500, kMinute = 60000;
  run_snapshot({"--view", "front", "--size", "32", "--from", "0", "--to", "8", "--frames", std::to_string(kFrames),
                "--frame-ms", std::to_string(kMinute), "--out", out, "--frames-dir", frames_dir});
  const Film film = read_film(out + "/front.webp");
  ASSERT_FALSE(film.frames.empty());
  ASSERT_EQ(film.durations_ms.size(), film.frames.size());
  EXPECT_EQ(film.end_ms.back(), kFrames * kMinute);
  int longest = 0;
  for (int d : film.durations_ms) longest = std::max(longest, d);
  EXPECT_GT(longest, kMinute) << "no frames were merged: the case does not reach the limit";
  EXPECT_LE(longest, WEBP_MAX_FRAME_MS);
  size_t shown = 0;
  for (int k = 0; k < kFrames; ++k) {
    const int middle = k * kMinute + kMinute / 2;
    while (shown + 1 < film.frames.size() && film.end_ms[shown] <= middle) ++shown;
    char name[32];
    std::snprintf(name, sizeof name, "front-%04d.png", k + 1);
    const Picture frame = png_picture(frames_dir + "/" + name);
    ASSERT_TRUE(frame.rgb == film.frames[shown]) << "minute " << k << " shows another frame than " << name;
  }
}

// --frames-dir holds one numbered PNG per frame and view, nothing else, each equal to the film's
// frame of that number (a lossless film), and the film is still written to --out.
TEST_F(FilmOptions, FramesDirHoldsExactlyTheFilmsFrames) {
  const std::string frames_dir = dir_ + "/frames";
  const std::string out = run({"--from", "15", "--to", "18", "--frames", "4", "--frames-dir", frames_dir}, "film");
  std::set<std::string> want, got;
  for (const char* view : kViews) {
    SCOPED_TRACE(view);
    const Film film = read_film_of_size(out + "/" + view + ".webp");
    ASSERT_EQ(film.frames.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      const std::string name = std::string(view) + "-000" + std::to_string(k + 1) + ".png";
      want.insert(name);
      EXPECT_TRUE(read_png(frames_dir + "/" + name) == film.frames[k]) << name << " is not frame " << k + 1;
    }
    EXPECT_FALSE(film.frames[0] == film.frames[3]) << "the film does not move";
  }
  for (const auto& entry : fs::directory_iterator(frames_dir)) got.insert(entry.path().filename().string());
  EXPECT_EQ(got, want);
}
