// snapshot_run.h - teaparty-snapshot run inside the test process, as its main runs it after its
// windowless start-up (the offscreen context and the panel's start values; no panel, no
// display), and the pictures and films it writes read back. For the GL tests of the tool's output.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <webp/demux.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "options/scene_options.h"
#include "snapshot/film_render.h"
#include "snapshot/offscreen_context.h"
#include "snapshot/snapshot_options.h"
#include "tests/golden/compare.h"
#include "tests/helpers/snapshot_command_line.h"

// The program as the tool starts it, once per test process (each TEST is its own process).
inline void ensure_snapshot_program() {
  static const bool done = [] {
    std::string error;
    EXPECT_TRUE(start_up_offscreen(error)) << error;
    return true;
  }();
  (void)done;
}

// Parses words, makes the output folders (main makes them), renders the scene the words ask
// for and commits the files; the first failure ends it, as the test's.
inline void run_snapshot(const std::vector<std::string>& words) {
  SnapshotOptions options;
  std::string error;
  ASSERT_TRUE(parse_snapshot_words(words, options, error)) << error;
  std::filesystem::create_directories(options.out);
  if (!options.frames_dir.empty()) std::filesystem::create_directories(options.frames_dir);
  PendingFiles files;
  RenderTimes times;
  ASSERT_TRUE(render_outputs(options, options.scene, files, false, times, error)) << error;
  ASSERT_TRUE(files.commit(error)) << error;
}

// Each test with the program started and a folder of its own for the tool's output (dir_),
// removed with what is in it after the test.
class SnapshotRunTest : public testing::Test {
 protected:
  void SetUp() override {
    ensure_snapshot_program();
    char pattern[] = "/tmp/snapshot-gl-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_;
};

using Picture = golden::Picture;

// A picture the tool wrote, as RGB rows; the test fails where it does not decode.
inline Picture png_picture(const std::string& path) {
  Picture p;
  EXPECT_TRUE(golden::read_png(path, p)) << path << " does not decode";
  return p;
}

// An animated WebP as its parts. The durations come from the file's frame headers (the
// demuxer), the pictures and their end times from the animation decoder, which composes each
// frame onto the canvas as a player does.
struct Film {
  int width = 0, height = 0;      // the canvas
  uint32_t frame_count = 0;       // as the file's header gives it
  std::vector<std::vector<unsigned char>> frames;  // RGB, as the canvas shows each
  std::vector<int> end_ms;        // when each frame ends, from the start
  std::vector<int> durations_ms;  // how long each lasts
  size_t bytes = 0;               // the file's size
};

inline Film read_film(const std::string& path) {
  Film film;
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
  film.width = static_cast<int>(info.canvas_width);
  film.height = static_cast<int>(info.canvas_height);
  film.frame_count = info.frame_count;
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    uint8_t* rgba = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) break;
    std::vector<unsigned char> rgb;
    for (uint32_t i = 0; i < info.canvas_width * info.canvas_height; ++i)
      rgb.insert(rgb.end(), rgba + 4 * i, rgba + 4 * i + 3);
    film.frames.push_back(rgb);
    film.end_ms.push_back(timestamp);
  }
  WebPAnimDecoderDelete(decoder);
  return film;
}
