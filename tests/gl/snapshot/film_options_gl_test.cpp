// film_options_gl_test.cpp - every option of teaparty-snapshot's films, read back from the files
// it writes: a lossy film (--quality) decoded frame by frame is close to the stills at its times,
// not equal to them, and smaller than the lossless film of the same stretch, the lower quality
// the smaller; each frame of the file lasts --frame-ms; --frames-dir holds exactly the film's
// frames as numbered PNGs.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <webp/demux.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "options/scene_options.h"
#include "snapshot/film_render.h"
#include "snapshot/offscreen_context.h"
#include "snapshot/options.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSize = 64;
const char* const kViews[] = {"front", "side", "perspective"};

// The program as the tool starts it (offscreen, no display), once per test process.
void ensure_program() {
  static const bool done = [] {
    std::string error;
    EXPECT_TRUE(start_up_offscreen(error)) << error;
    return true;
  }();
  (void)done;
}

using Rgb = std::vector<unsigned char>;

// An animated WebP as its parts: each frame as the canvas shows it, and how long it lasts.
struct Film {
  std::vector<Rgb> frames;
  std::vector<int> durations_ms;
  size_t bytes = 0;
};

std::vector<unsigned char> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The durations come from the file's frame headers (the demuxer), the pictures from the
// animation decoder, which composes each frame onto the canvas as a player does.
Film read_film(const std::string& path) {
  Film film;
  const std::vector<unsigned char> bytes = file_bytes(path);
  film.bytes = bytes.size();
  const WebPData data = {bytes.data(), bytes.size()};

  WebPDemuxer* demux = WebPDemux(&data);
  EXPECT_NE(demux, nullptr) << path << " is no WebP file";
  if (!demux) return film;
  WebPIterator frame;
  if (WebPDemuxGetFrame(demux, 1, &frame)) {
    do film.durations_ms.push_back(frame.duration);
    while (WebPDemuxNextFrame(&frame));
    WebPDemuxReleaseIterator(&frame);
  }
  WebPDemuxDelete(demux);

  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  EXPECT_NE(decoder, nullptr) << path << " does not decode";
  if (!decoder) return film;
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  EXPECT_EQ(info.canvas_width, static_cast<uint32_t>(kSize)) << path;
  EXPECT_EQ(info.canvas_height, static_cast<uint32_t>(kSize)) << path;
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    uint8_t* rgba = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) break;
    Rgb rgb;
    for (uint32_t i = 0; i < info.canvas_width * info.canvas_height; ++i)
      rgb.insert(rgb.end(), rgba + 4 * i, rgba + 4 * i + 3);
    film.frames.push_back(rgb);
  }
  WebPAnimDecoderDelete(decoder);
  return film;
}

Rgb read_png(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  EXPECT_NE(data, nullptr) << path << " does not decode";
  if (!data) return {};
  EXPECT_EQ(w, kSize) << path;
  EXPECT_EQ(h, kSize) << path;
  Rgb rgb(data, data + size_t(w) * h * 3);
  stbi_image_free(data);
  return rgb;
}

// How far a picture is from another: the mean of every channel's difference, in levels.
double mean_difference(const Rgb& a, const Rgb& b) {
  if (a.size() != b.size() || a.empty()) return 1e9;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
  return sum / double(a.size());
}

class FilmOptions : public testing::Test {
 protected:
  void SetUp() override {
    ensure_program();
    char pattern[] = "/tmp/film-options-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The tool's parsing and rendering on a command line at kSize, into dir_/out, as main runs
  // them after start-up; returns the output folder.
  std::string run(std::vector<std::string> words, const std::string& out) {
    const std::string folder = dir_ + "/" + out;
    words.insert(words.begin(), {"teaparty-snapshot", "--size", std::to_string(kSize), "--out", folder});
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    SnapshotOptions options;
    std::string error;
    EXPECT_TRUE(parse_options(static_cast<int>(argv.size()), argv.data(), scene_options(), options, error)) << error;
    fs::create_directories(folder);
    if (!options.frames_dir.empty()) fs::create_directories(options.frames_dir);
    apply_scene_values(scene_options(), options.scene);
    PendingFiles files;
    RenderTimes times;
    EXPECT_TRUE(render_outputs(options, scene_options(), files, false, times, error)) << error;
    EXPECT_TRUE(files.commit(error)) << error;
    return folder;
  }

  std::string dir_;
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
    const Film exact = read_film(lossless + name), lossy = read_film(good + name), rough = read_film(poor + name);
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
    const Film film = read_film(out + "/side.webp");
    EXPECT_EQ(film.frames.size(), 4u);
    EXPECT_EQ(film.durations_ms, std::vector<int>(4, c.want));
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
    const Film film = read_film(out + "/" + view + ".webp");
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
