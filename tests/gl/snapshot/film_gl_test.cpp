// film_gl_test.cpp - teaparty-snapshot's rendering as the tool runs it (its windowless start-up
// in the offscreen context, no panel and no display): a short film decodes to its frames, sizes
// and durations and its frames equal stills at their times, past midnight too; tiled pictures
// hold the views under their captions; a saved scene renders as the options it was saved from;
// a film leaves the scene as it found it; "Rotate" is glRotatef.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/scene_export.h"
#include "files/pending_files.h"
#include "options/scene_file.h"
#include "options/scene_options.h"
#include "scene/state.h"
#include "snapshot/film.h"
#include "snapshot/snapshot_options.h"
#include "tests/gl/snapshot/snapshot_run.h"
#include "tests/helpers/scene_state.h"
#include "tests/helpers/snapshot_command_line.h"

namespace {

class Snapshot : public SnapshotRunTest {
 protected:
  // Runs the tool on a command line, into the folder out.
  void run(std::vector<std::string> words, const std::string& out) {
    words.push_back("--out=" + out);
    run_snapshot(words);
  }
};

}  // namespace

// A five-frame film from 6 h to 18 h: each view's WebP has five 64-pixel frames of 70 ms,
// and its first and last frames are the stills at 6 and 18 h.
TEST_F(Snapshot, FilmDecodesToItsFramesAndItsEndsAreTheStills) {
  run({"--size", "64", "--from", "6", "--to", "18", "--frames", "5", "--frame-ms", "70"}, dir_ + "/film");
  run({"--size", "64", "--time", "6"}, dir_ + "/still-6");
  run({"--size", "64", "--time", "18"}, dir_ + "/still-18");
  for (const char* view : {"front", "side", "perspective"}) {
    const std::string path = dir_ + "/film/" + view + ".webp";
    const Film film = read_film(path);
    EXPECT_EQ(film.frame_count, 5u) << path;
    ASSERT_EQ(film.frames.size(), 5u) << view;
    EXPECT_EQ(film.width, 64);
    EXPECT_EQ(film.height, 64);
    for (size_t k = 0; k < film.frames.size(); ++k) EXPECT_EQ(film.end_ms[k], 70 * static_cast<int>(k + 1)) << view;
    EXPECT_TRUE(film.frames[0] == png_picture(dir_ + "/still-6/" + view + ".png").rgb) << view << ": first frame";
    EXPECT_TRUE(film.frames[4] == png_picture(dir_ + "/still-18/" + view + ".png").rgb) << view << ": last frame";
    EXPECT_FALSE(film.frames[0] == film.frames[2]) << view << ": the film does not move";
  }
}

// A tiled film from 22 h to 4 h runs past midnight: its frames, and the numbered PNGs beside
// it, are the tiled stills at 22, 23:30, 1, 2:30 and 4 h, captions (which name the time) included.
TEST_F(Snapshot, TiledFilmPastMidnightShowsTheExpectedTimes) {
  run({"--size", "48", "--tile", "--from", "22", "--to", "4", "--frames", "5", "--frames-dir", dir_ + "/frames"},
      dir_ + "/film");
  const std::string path = dir_ + "/film/tiled.webp";
  const Film film = read_film(path);
  EXPECT_EQ(film.frame_count, 5u) << path;
  ASSERT_EQ(film.frames.size(), 5u);
  EXPECT_EQ(film.width, tiled_width(3, 48));  // the dividers of a tiled still too
  EXPECT_EQ(film.height, 48 + CAPTION_HEIGHT);
  const char* times[] = {"22", "23.5", "1", "2.5", "4"};
  for (int k = 0; k < 5; ++k) {
    run({"--size", "48", "--tile", "--time", times[k]}, dir_ + "/still-" + times[k]);
    Picture still = png_picture(dir_ + "/still-" + times[k] + "/tiled.png");
    EXPECT_TRUE(film.frames[k] == still.rgb) << "frame " << k << " is not the tiled still at " << times[k] << " h";
    Picture numbered = png_picture(dir_ + "/frames/tiled-000" + std::to_string(k + 1) + ".png");
    EXPECT_TRUE(numbered.rgb == still.rgb) << "tiled-000" << k + 1 << ".png";
  }
}

// Tiled: one picture three views wide, each view under a caption bar, the views the stills.
TEST_F(Snapshot, TiledPictureHoldsEachViewUnderItsCaption) {
  run({"--size", "80", "--time", "14"}, dir_ + "/views");
  run({"--size", "80", "--time", "14", "--tile"}, dir_ + "/tiled");
  Picture tiled = png_picture(dir_ + "/tiled/tiled.png");
  const int step = 80 + TILE_DIVIDER;  // from a tile's left edge to the next one's
  ASSERT_EQ(tiled.width, 3 * 80 + 2 * TILE_DIVIDER);
  ASSERT_EQ(tiled.height, 80 + CAPTION_HEIGHT);
  std::vector<std::vector<unsigned char>> captions;
  const char* views[] = {"front", "side", "perspective"};
  for (int v = 0; v < 3; ++v) {
    Picture view = png_picture(dir_ + "/views/" + views[v] + ".png");
    std::vector<unsigned char> part, caption;
    for (int y = 0; y < tiled.height; ++y) {
      auto row = tiled.rgb.begin() + (y * tiled.width + v * step) * 3;
      (y < CAPTION_HEIGHT ? caption : part).insert(y < CAPTION_HEIGHT ? caption.end() : part.end(), row, row + 80 * 3);
    }
    EXPECT_TRUE(part == view.rgb) << views[v] << " is not under its caption";
    // The bar is dark with light letters on it.
    int dark = 0, light = 0;
    for (size_t i = 0; i < caption.size(); i += 3) {
      int sum = caption[i] + caption[i + 1] + caption[i + 2];
      dark += sum < 3 * 60;
      light += sum > 3 * 200;
    }
    EXPECT_GT(dark, 80 * CAPTION_HEIGHT / 2) << views[v];
    EXPECT_GT(light, 20) << views[v] << ": no caption text";
    captions.push_back(caption);
  }
  EXPECT_FALSE(captions[0] == captions[1]) << "the captions do not name their views";
  // Where two tiles meet, a divider of another colour than the bars and the sky parts them
  // from top to foot, and no letter comes near it: one tile's time and the next one's name must
  // not read as one caption, nor two skies as one.
  auto pixel = [&](int x, int y) {
    const unsigned char* p = &tiled.rgb[(y * tiled.width + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> divider(TILE_DIVIDER_RGB, TILE_DIVIDER_RGB + 3);
  for (int v = 1; v < 3; ++v) {
    const int edge = v * step - TILE_DIVIDER;  // the divider's first column
    EXPECT_NE(pixel(v * step + 40, 0), divider) << "the bar of tile " << v << " has the divider's colour";
    EXPECT_NE(pixel(v * step + 1, CAPTION_HEIGHT + 1), divider) << "the sky of tile " << v << " has the divider's colour";
    for (int x = edge - 6; x < edge + TILE_DIVIDER + 6; ++x) {
      for (int y = 0; y < tiled.height; ++y) {
        const std::vector<int> p = pixel(x, y);
        if (y < CAPTION_HEIGHT) {
          EXPECT_LT(p[0] + p[1] + p[2], 3 * 200) << "a letter at (" << x << ", " << y << "), by the edge of tile " << v;
        }
        if (x >= edge && x < edge + TILE_DIVIDER) {
          EXPECT_EQ(p, divider) << "no divider at (" << x << ", " << y << ") between tiles " << v - 1 << " and " << v;
        }
      }
    }
  }
}

// A scene saved from options renders exactly as those options do, and differs from the start
// scene (so the options reached the picture).
TEST_F(Snapshot, SavedSceneRendersAsItsOptions) {
  const std::vector<std::string> scene = {
      "--time", "15.5", "--rotate", "1,2,0.5,35", "--perspective-pan-and-crane", "0.7,-0.4", "--front-zoom", "1.5",
      "--side-pan-and-crane", "-1,0.25", "--tree-x", "-2.2", "--teapot-x", "2.1", "--teapot-size", "1.7",
      "--teaspoon-height", "1.3", "--pole-z", "-1.1", "--sun-width", "3"};
  std::vector<std::string> words = scene;
  words.insert(words.end(), {"--size", "96"});
  run(words, dir_ + "/options");
  run({"--size", "96"}, dir_ + "/start");

  SnapshotOptions options;
  std::string error;
  ASSERT_TRUE(parse_snapshot_words(words, options, error)) << error;
  const std::string file = dir_ + "/saved.scene";
  std::ofstream(file) << scene_file_text(scene_options(), options.scene);
  run({"--scene", file, "--size", "96"}, dir_ + "/file");

  for (const char* view : {"front", "side", "perspective"}) {
    Picture from_options = png_picture(dir_ + "/options/" + view + ".png");
    EXPECT_TRUE(png_picture(dir_ + "/file/" + view + ".png").rgb == from_options.rgb) << view;
    EXPECT_FALSE(png_picture(dir_ + "/start/" + view + ".png").rgb == from_options.rgb)
        << view << " ignored the options";
  }
}

// A film is drawn from the scene asked for and moves the clock only while it draws: every global
// is as it was before it, so the glTF of that scene is the same written before the film or
// after it.
TEST_F(Snapshot, AFilmLeavesTheSceneAsItFoundIt) {
  SnapshotOptions options;
  std::string error;
  ASSERT_TRUE(parse_snapshot_words({"--size", "32", "--from", "20", "--to", "4", "--frames", "3", "--teapot-x", "1",
                                    "--out", dir_ + "/film"},
                                   options, error))
      << error;
  std::filesystem::create_directories(options.out);
  const std::vector<SceneOption>& table = scene_options();
  const Scene& asked = options.scene;
  const SceneState before = SceneState::capture();
  const std::vector<unsigned char> first = scene_gltf_bytes(table, asked, "test", GltfFormat::BINARY);

  PendingFiles files;
  RenderTimes times;
  ASSERT_TRUE(render_outputs(options, asked, files, false, times, error)) << error;
  files.discard();
  EXPECT_EQ(changed_globals(before, SceneState::capture()), "") << "the film left these changed";
  EXPECT_TRUE(scene_gltf_bytes(table, asked, "test", GltfFormat::BINARY) == first);
}

// --rotate gives view_rotate the matrix GL's own glRotatef makes.
TEST_F(Snapshot, RotateIsGlRotate) {
  SceneValues values = start_values(scene_options());
  const int rotate = find_scene_option(scene_options(), "rotate");
  std::string error;
  ASSERT_TRUE(parse_scene_value(scene_options()[rotate], "1,2,3,40", values[rotate], error)) << error;
  scene_with_values(scene_options(), values, Scene::capture()).apply();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRotatef(40, 1, 2, 3);
  float gl[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, gl);
  glPopMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(view_rotate[i], gl[i], 1e-6) << i;
}
