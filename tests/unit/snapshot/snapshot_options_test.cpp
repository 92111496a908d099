// snapshot_options_test.cpp - teaparty-snapshot's command line as a pure function: a table of command
// lines and their outcomes, what an accepted line leaves, and the film options' checks (the
// scene's own options are tests/unit/options').
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "options/scene_options.h"
#include "snapshot/film.h"
#include "snapshot/snapshot_options.h"
#include "tests/helpers/command_line_words.h"
#include "tests/helpers/snapshot_command_line.h"

// The command line as a whole: a table of lines, each accepted or refused with a message.
TEST(SnapshotCommandLine, TableOfLines) {
  // words | accepted | text the error must contain
  const struct {
    std::vector<std::string> words;
    bool ok;
    const char* error;
  } cases[] = {
      {{}, true, ""},
      {{"--time", "14"}, true, ""},
      {{"--time=14"}, true, ""},
      {{"--time", "0x10"}, false, "--time: '0x10' is not a number"},
      {{"--size", "0x100"}, false, "--size: '0x100' is not a whole number"},
      {{"--time", "nan"}, false, "'nan' is not a number"},
      {{"--time", "24.5"}, false, "--time: 24.5 is outside 0 to 24"},
      {{"-t", "5"}, false, "unknown option '-t'"},
      {{"-x"}, false, "unknown option '-x'"},
      {{"--colour", "red"}, false, "unknown option '--colour'"},
      {{"--"}, false, "unknown option '--'"},
      {{"picture.png"}, false, "unexpected argument 'picture.png'"},
      {{"--time"}, false, "--time needs a value"},
      {{"--time", "--wireframe"}, false, "--time needs a value"},
      {{"--wireframe"}, true, ""},
      {{"--wireframe=0"}, true, ""},
      {{"--wireframe=2"}, false, "--wireframe: '2' is not 0 or 1"},
      {{"--tile=1"}, false, "--tile takes no value"},
      {{"--teapot-x", "-12.5"}, true, ""},
      {{"--teapot-x", "1,2"}, false, "--teapot-x: '1,2' is not one number"},
      {{"--front-pan-and-crane", "0.5,-1"}, true, ""},
      {{"--front-pan-and-crane", "0.5"}, false, "'0.5' is not two numbers X,Y"},
      {{"--front-pan-and-crane", "0.5,x"}, false, "'x' is not a number"},
      {{"--front-pan-and-crane", "1e39,0"}, false, "1e39 is too large"},
      {{"--rotate", "0,1,0,30"}, true, ""},
      {{"--rotate", "0,0,0,30"}, false, "has no direction"},
      {{"--rotate", "0,1,0"}, false, "is not four numbers"},
      {{"--view", "top"}, false, "--view: unknown view 'top'"},
      {{"--size", "15"}, false, "--size: 15 is outside 16 to 4096"},
      {{"--out="}, false, "--out needs a folder"},
      {{"--from", "22", "--to", "4"}, true, ""},
      {{"--from", "25"}, false, "--from: 25 is outside 0 to 24"},
      {{"--to", "-1"}, false, "--to: -1 is outside 0 to 24"},
      {{"--step", "0"}, false, "--step: 0 is not more than 0 hours"},
      {{"--step", "-1"}, false, "--step: -1 is not more than 0 hours"},
      {{"--frames", "0"}, false, "--frames: 0 is outside 1 to 10000"},
      {{"--frames", "10001"}, false, "--frames: 10001 is outside 1 to 10000"},
      {{"--frames", "10000"}, true, ""},
      {{"--step", "0.0025"}, true, ""},  // 9601 frames
      {{"--step", "0.0024"}, false, "more than 10000 frames"},  // 10001
      {{"--from", "6", "--to", "6"}, false, "a film needs a stretch of the day"},
      {{"--step", "1", "--frames", "5"}, false, "--step and --frames both set the frames"},
      {{"--frame-ms", "50"}, false, "--frame-ms is for films"},
      {{"--frames-dir", "x"}, false, "--frames-dir is for films"},
      {{"--frames", "3", "--quality", "101"}, false, "--quality: 101 is outside 0 to 100"},
      {{"--frames", "3", "--frame-ms", "0"}, false, "--frame-ms: 0 is outside 1 to 60000"},
      {{"--scene", "/nonexistent/teaparty.scene"}, false, "/nonexistent/teaparty.scene: cannot read it"},
      {{"--scene="}, false, "--scene needs a file"},
      {{"--time="}, false, "--time: '' is not a number"},
      {{"--colour=red"}, false, "unknown option '--colour'"},
      {{"--wireframe", "2"}, false, "unexpected argument '2' (options start with --)"},
      {{"--save-scene="}, false, "--save-scene needs a file"},
      {{"--frames-dir="}, false, "--frames-dir needs a folder"},
      {{"--quality", "50"}, false, "--quality is for films"},
      {{"--size", "15", "--colour", "red"}, false, "--size: 15 is outside"},  // the first bad word is named
      {{"--colour", "red", "--size", "15"}, false, "unknown option '--colour'"},
      {{"--colour", "--help"}, false, "unknown option '--colour'"},
      {{"--size", "400", "--help", "--colour"}, true, ""},  // help ends the reading
      {{"--help=1"}, false, "--help takes no value"},
      {{"--tme", "14"}, false, "unknown option '--tme': did you mean --time?"},
      {{"--teapot-y", "1"}, false, "unknown option '--teapot-y': did you mean --teapot-x or --teapot-z?"},
      {{"--frams", "3"}, false, "unknown option '--frams': did you mean --frames?"},
      // A film takes its frames' times from --from to --to, so a --time beside it would be lost.
      {{"--time", "14", "--frames", "3"}, false,
       "--time is for pictures: a film's frames take their times from --from to --to; --from 14 starts the film at 14"},
      {{"--from", "6", "--to", "8", "--time=7.5"}, false, "--from 7.5 starts the film at 7.5"},
      {{"--time", "14", "--tile", "--view", "side"}, true, ""},
      // A node by its routine's name or by its own (graph.h's), nothing in between.
      {{"--highlight", "teacup"}, true, ""},
      {{"--highlight", "teacup_node"}, true, ""},
      {{"--highlight", "env_node"}, true, ""},
      {{"--highlight", "environment_node"}, false, "'environment_node' is not a node of the scene graph"},
      {{"--highlight", "Teacup"}, false, "'Teacup' is not a node of the scene graph"},
      {{"--highlight="}, false, "'' is not a node of the scene graph"},
  };
  for (const auto& c : cases) {
    SnapshotOptions options;
    std::string error;
    const std::string line = line_of(c.words);
    EXPECT_EQ(parse_snapshot_words(c.words, options, error), c.ok) << "[" << line << "] " << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << "[" << line << "] said: " << error;
    }
  }
}

// What an accepted line leaves: values at their options, start values elsewhere, the last of
// repeated options winning, and rendering only asked for by output options.
TEST(SnapshotCommandLine, ValuesAndWhatIsRendered) {
  SnapshotOptions o;
  std::string error;
  ASSERT_TRUE(parse_snapshot_words(
      {"--teapot-x", "2", "--front-pan-and-crane=0.5,-1", "--teapot-x", "-3", "--wireframe"}, o, error))
      << error;
  const SceneValues start = start_values(scene_options());
  const SceneValues values = scene_values_of(scene_options(), o.scene);
  for (size_t i = 0; i < scene_options().size(); ++i) {
    const std::string& name = scene_options()[i].name;
    if (name == "teapot-x") {
      EXPECT_EQ(values[i], std::vector<float>{-3});
    } else if (name == "front-pan-and-crane") {
      EXPECT_EQ(values[i], (std::vector<float>{0.5f, -1}));
    } else if (name == "wireframe") {
      EXPECT_EQ(values[i], std::vector<float>{1});
    } else {
      EXPECT_EQ(values[i], start[i]) << name;
    }
  }
  // And nothing else: the scene is the start-up scene with these three over it.
  EXPECT_EQ(scene_differences(start_up_scene(scene_options()), o.scene), " front_view teapot_x wireframe");
  EXPECT_TRUE(o.render);
  EXPECT_FALSE(o.film);

  // --save-scene alone writes only the scene; an output option renders as well.
  ASSERT_TRUE(parse_snapshot_words({"--save-scene", "a.scene", "--time", "3"}, o, error)) << error;
  EXPECT_FALSE(o.render);
  ASSERT_TRUE(parse_snapshot_words({"--save-scene", "a.scene", "--out", "pictures"}, o, error)) << error;
  EXPECT_TRUE(o.render);
  // So does --gltf, alone or beside --save-scene.
  ASSERT_TRUE(parse_snapshot_words({"--gltf", "park.GLB", "--save-scene", "a.scene"}, o, error)) << error;
  EXPECT_FALSE(o.render);
  EXPECT_EQ(o.gltf, "park.GLB");
  ASSERT_TRUE(parse_snapshot_words({"--gltf=park.gltf", "--view", "side"}, o, error)) << error;
  EXPECT_TRUE(o.render);
  EXPECT_EQ(o.gltf, "park.gltf");

  // A film, wrapping past midnight, with its own options.
  ASSERT_TRUE(
      parse_snapshot_words({"--from", "22", "--to", "4", "--frames", "7", "--tile", "--quality", "90"}, o, error))
      << error;
  EXPECT_TRUE(o.film && o.tile && o.render);
  EXPECT_EQ(o.from, 22);
  EXPECT_EQ(o.to, 4);
  EXPECT_EQ(o.frames, 7);
  EXPECT_EQ(o.quality, 90);
}

// The frames a film shows: evenly spread with --frames, every --step otherwise, past
// midnight when --to is less than --from, and --to itself when a step lands on it.
TEST(SnapshotFilm, FrameTimes) {
  // from | to | step | frames | expected times
  const struct {
    double from, to, step;
    long frames;
    std::vector<float> times;
  } cases[] = {
      {0, 24, 6, 0, {0, 6, 12, 18, 24}},
      {0, 24, 0, 5, {0, 6, 12, 18, 24}},
      {22, 4, 2, 0, {22, 24, 2, 4}},
      {22, 4, 0, 5, {22, 23.5f, 1, 2.5f, 4}},
      {6, 7, 0.4, 0, {6, 6.4f, 6.8f}},
      {0, 24, 0.1, 0, {}},  // 241 frames; checked below
      {18, 6, 0, 1, {18}},
      {5, 5, 0, 1, {5}},
  };
  for (const auto& c : cases) {
    long n = film_frame_count(c.from, c.to, c.step, c.frames);
    if (c.times.empty()) {
      EXPECT_EQ(n, 241);
      EXPECT_EQ(film_frame_time(c.from, c.to, c.step, c.frames, n - 1), 24.0f);
      continue;
    }
    ASSERT_EQ(n, static_cast<long>(c.times.size())) << c.from << " to " << c.to;
    for (long k = 0; k < n; ++k)
      EXPECT_FLOAT_EQ(film_frame_time(c.from, c.to, c.step, c.frames, k), c.times[k])
          << c.from << " to " << c.to << " frame " << k;
  }
  // Counts beyond the limit are reported as beyond it, not looped over.
  EXPECT_GT(film_frame_count(0, 24, 1e-9, 0), MAX_FILM_FRAMES);
}

TEST(SnapshotFilm, ClockText) {
  const struct {
    float hours;
    const char* text;
  } cases[] = {{0, "00:00"}, {6.25f, "06:15"}, {13.5f, "13:30"}, {23.999f, "24:00"}, {24, "24:00"}, {9.99f, "09:59"}};
  for (const auto& c : cases) EXPECT_EQ(clock_text(c.hours), c.text) << c.hours;
}

// Tiling puts each view under its caption, side by side, a divider between neighbours from
// top to foot: a 2-pixel fixture with one colour per view and per caption shows any pixel
// placed in the wrong tile or row, or lost under a divider.
TEST(SnapshotFilm, TilesViewsUnderTheirCaptionsWithDividers) {
  const int size = 2;
  for (int count = 1; count <= 3; ++count) {
    std::vector<std::vector<unsigned char>> views, captions;
    for (int v = 0; v < count; ++v) {
      views.emplace_back(size * size * 3, static_cast<unsigned char>(10 + v));
      captions.emplace_back(size * CAPTION_HEIGHT * 3, static_cast<unsigned char>(100 + v));
    }
    views[count - 1][(1 * size + 1) * 3] = 77;  // the last view, row 1, column 1, red
    std::vector<unsigned char> tiled = tile_views(views, captions, size);
    const int width = count * size + (count - 1) * TILE_DIVIDER;
    ASSERT_EQ(tiled_width(count, size), width);
    ASSERT_EQ(tiled.size(), static_cast<size_t>(width * (CAPTION_HEIGHT + size) * 3)) << count << " views";
    for (int y = 0; y < CAPTION_HEIGHT + size; ++y) {
      for (int x = 0; x < width; ++x) {
        const int v = x / (size + TILE_DIVIDER), in_tile = x % (size + TILE_DIVIDER);
        const unsigned char* p = &tiled[(y * width + x) * 3];
        if (in_tile >= size) {
          EXPECT_TRUE(std::equal(p, p + 3, TILE_DIVIDER_RGB)) << count << " views: no divider at (" << x << ", " << y << ")";
          continue;
        }
        unsigned char want = y < CAPTION_HEIGHT ? 100 + v : 10 + v;
        if (v == count - 1 && y == CAPTION_HEIGHT + 1 && in_tile == 1) want = 77;
        EXPECT_EQ(p[0], want) << count << " views: (" << x << ", " << y << ")";
      }
    }
  }
}
