// options_test.cpp - teaparty-snapshot's command line as a pure function: the option table
// read from the real panel (every control, its limits, its start value), the number syntax,
// a table of command lines and their outcomes, and the film options' checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "glui/glui.h"
#include "options/scene_options.h"
#include "panel/panel.h"
#include "scene/handles.h"
#include "snapshot/film.h"
#include "snapshot/options.h"
#include "tests/command_line_words.h"
#include "tests/decimal_cases.h"
#include "tests/snapshot_command_line.h"

namespace {

int option_index(const char* name) {
  int i = find_scene_option(scene_options(), name);
  EXPECT_GE(i, 0) << "no option --" << name;
  return i;
}

// A panel of our own, built as start-up builds it, to hold the table against.
GLUI* fresh_panel() {
  GLUI* previous = glui;
  glui = GLUI_Master.create_headless_glui("Control");
  build_control_panel();
  GLUI* panel = glui;
  glui = previous;
  return panel;
}

}  // namespace

// Every control that holds a value has exactly one option, bound to the same variable, with
// the control's label, limits and start value, and no two options share a name.
TEST(SnapshotOptionTable, EveryValueControlOfThePanelIsAnOptionWithItsLimitsAndStart) {
  const std::vector<SceneOption>& table = scene_options();
  GLUI* panel = fresh_panel();
  std::set<std::string> names;
  for (const SceneOption& o : table) EXPECT_TRUE(names.insert(o.name).second) << "two options named " << o.name;

  size_t value_controls = 0;
  for (const GLUI_Control* c : panel->controls()) {
    if (c->value_count() == 0) continue;
    ++value_controls;
    const SceneOption* match = nullptr;
    for (const SceneOption& o : table)
      if (o.live == c->live_address()) match = &o;
    ASSERT_NE(match, nullptr) << "no option for \"" << c->get_name() << "\"";
    EXPECT_EQ(match->label, c->get_name());
    if (c->kind() == GLUI_KIND_SPINNER) {
      const auto* s = static_cast<const GLUI_Spinner*>(c);
      EXPECT_EQ(match->kind, SceneOptionKind::SPINNER) << match->name;
      EXPECT_EQ(match->low, s->low_limit()) << match->name;
      EXPECT_EQ(match->high, s->high_limit()) << match->name;
      EXPECT_EQ(match->start, std::vector<float>{s->get_float_val()}) << match->name;
    } else if (c->kind() == GLUI_KIND_TRANSLATION) {
      EXPECT_EQ(match->kind, SceneOptionKind::PAD) << match->name;
      EXPECT_EQ(match->count, c->value_count()) << match->name;
      EXPECT_EQ(match->speed, static_cast<const GLUI_Translation*>(c)->get_speed()) << match->name;
      for (int i = 0; i < c->value_count(); ++i) EXPECT_EQ(match->start[i], c->value(i)) << match->name;
    } else if (c->kind() == GLUI_KIND_CHECKBOX) {
      EXPECT_EQ(match->kind, SceneOptionKind::CHECKBOX) << match->name;
      EXPECT_EQ(match->start, std::vector<float>{c->value(0)}) << match->name;
    } else {
      EXPECT_EQ(match->kind, SceneOptionKind::ROTATION) << match->name;
    }
  }
  EXPECT_EQ(table.size(), value_controls);
}

// The naming rule on the labels where it matters: repeated labels take their rollout's first
// word, a checkbox drops "Toggle", case and blanks become lower case and dashes.
TEST(SnapshotOptionTable, NamesFollowTheRule) {
  // name | label | rollouts
  const struct {
    const char* name;
    const char* label;
    const char* group;
  } cases[] = {
      {"front-zoom", "Zoom", "View Controls > Front View Control"},
      {"perspective-pan-and-crane", "Pan and Crane", "View Controls > Perspective View Control"},
      {"side-pan-and-crane", "Pan and Crane", "View Controls > Side View Control"},
      {"rotate", "Rotate", "View Controls > Perspective View Control"},
      {"teapot-x", "Teapot X", "Environment > Tea party > Teapot"},
      {"teaspoon-height", "Teaspoon height", "Environment > Tea party > Teaspoon"},
      {"tree-x", "Tree X", "Environment > Park > Tree"},
      {"light-on-time", "Light On Time", "Environment > Park > Lamp"},
      {"time", "Time", "Environment"},
      {"wireframe", "Toggle Wireframe", ""},
      {"moving-sun", "Toggle Moving Sun", "Environment"},
  };
  for (const auto& c : cases) {
    int i = option_index(c.name);
    if (i < 0) continue;
    EXPECT_EQ(scene_options()[i].label, c.label) << c.name;
    EXPECT_EQ(scene_options()[i].group, c.group) << c.name;
  }
}

// Every spinner takes the values at its limits and refuses the next float beyond them, with
// the limits named; pads take any finite number, however large.
TEST(SnapshotOptionTable, SpinnersTakeTheirLimitsAndRefuseJustOutsidePadsTakeAnything) {
  for (const SceneOption& o : scene_options()) {
    SnapshotOptions options;
    std::string error;
    const int index = find_scene_option(scene_options(), o.name);
    if (o.kind == SceneOptionKind::SPINNER) {
      for (float edge : {o.low, o.high}) {
        ASSERT_TRUE(parse_snapshot_words({"--" + o.name, exact_text(edge)}, options, error)) << o.name << ": " << error;
        EXPECT_EQ(options.scene[index], std::vector<float>{edge}) << o.name;
      }
      const std::string limits = exact_text(o.low) + " to " + exact_text(o.high);
      for (float outside : {std::nextafter(o.low, -INFINITY), std::nextafter(o.high, INFINITY)}) {
        EXPECT_FALSE(parse_snapshot_words({"--" + o.name, exact_text(outside)}, options, error))
            << o.name << " " << outside;
        EXPECT_NE(error.find("--" + o.name + ": " + exact_text(outside) + " is outside " + limits),
                  std::string::npos)
            << error;
      }
    } else if (o.kind == SceneOptionKind::PAD) {
      std::string big = o.count == 2 ? "-1e30,3e38" : "3e38";
      ASSERT_TRUE(parse_snapshot_words({"--" + o.name + "=" + big}, options, error)) << o.name << ": " << error;
      EXPECT_EQ(options.scene[index].back(), 3e38f) << o.name;
    }
  }
}

// One number syntax for every option, with no blanks around a number; hex, nan and inf are not
// numbers anywhere.
TEST(SnapshotNumbers, DecimalOnly) {
  const DecimalCase options_only[] = {{" 1", false, 0}, {"1 ", false, 0}};
  auto check = [](const DecimalCase& c) {
    double v = -99;
    EXPECT_EQ(parse_decimal(c.text, v), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  };
  for (const DecimalCase& c : kDecimalCases) check(c);
  for (const DecimalCase& c : options_only) check(c);
  long whole = 0;
  EXPECT_TRUE(parse_whole_number("400", whole));
  EXPECT_EQ(whole, 400);
  EXPECT_FALSE(parse_whole_number("0x100", whole));
  EXPECT_FALSE(parse_whole_number("400.5", whole));
}

// exact_text writes the shortest text that reads back to the same float, without exponents
// for whole numbers a person would write out.
TEST(SnapshotNumbers, ExactTextReadsBackBitForBit) {
  EXPECT_EQ(exact_text(0.7f), "0.7");
  EXPECT_EQ(exact_text(20.0f), "20");
  EXPECT_EQ(exact_text(-5.0f), "-5");
  EXPECT_EQ(exact_text(0.004f), "0.004");
  unsigned seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245u + 12345u;
    float v;
    unsigned bits = seed;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    double back = 0;
    ASSERT_TRUE(parse_decimal(exact_text(v), back)) << exact_text(v);
    float f = static_cast<float>(back);
    EXPECT_EQ(std::memcmp(&f, &v, sizeof v), 0) << exact_text(v);
  }
}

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
  for (size_t i = 0; i < scene_options().size(); ++i) {
    const std::string& name = scene_options()[i].name;
    if (name == "teapot-x") {
      EXPECT_EQ(o.scene[i], std::vector<float>{-3});
    } else if (name == "front-pan-and-crane") {
      EXPECT_EQ(o.scene[i], (std::vector<float>{0.5f, -1}));
    } else if (name == "wireframe") {
      EXPECT_EQ(o.scene[i], std::vector<float>{1});
    } else {
      EXPECT_EQ(o.scene[i], start[i]) << name;
    }
  }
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

// Tiling puts each view under its caption, side by side: a 2-pixel fixture with one colour
// per view and per caption shows any pixel placed in the wrong tile or row.
TEST(SnapshotFilm, TilesViewsUnderTheirCaptions) {
  const int size = 2;
  std::vector<std::vector<unsigned char>> views, captions;
  for (unsigned char v = 0; v < 3; ++v) {
    views.emplace_back(size * size * 3, static_cast<unsigned char>(10 + v));
    captions.emplace_back(size * CAPTION_HEIGHT * 3, static_cast<unsigned char>(100 + v));
  }
  views[1][(1 * size + 0) * 3] = 77;  // view 1, row 1, column 0, red
  std::vector<unsigned char> tiled = tile_views(views, captions, size);
  const int width = 3 * size;
  ASSERT_EQ(tiled.size(), static_cast<size_t>(width * (CAPTION_HEIGHT + size) * 3));
  for (int y = 0; y < CAPTION_HEIGHT + size; ++y) {
    for (int x = 0; x < width; ++x) {
      int v = x / size;
      unsigned char want = y < CAPTION_HEIGHT ? 100 + v : 10 + v;
      if (v == 1 && y == CAPTION_HEIGHT + 1 && x % size == 0) want = 77;
      EXPECT_EQ(tiled[(y * width + x) * 3], want) << "(" << x << ", " << y << ")";
    }
  }
}
