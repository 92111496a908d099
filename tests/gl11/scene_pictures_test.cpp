// scene_pictures_test.cpp - the scene's routines drawn through the OpenGL 1.1 layer over
// OpenGL ES 3 against the desktop's own pictures of the same state: the golden references for
// the golden scenes, and teaparty-snapshot's pictures, made as the test runs, for scenes at the
// panel's limits. Two renderers of one scene may round edges and shading a little differently:
// at most 1 pixel in 200 may differ by more than 13 levels of 255 in any channel. A shape moved
// or missing, or lit otherwise, differs in far more.
//
// Each comparison prints its figures ("gl11 pictures: SCENE VIEW ..."), differing or not.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "files/pending_files.h"
#include "files/png_file.h"
#include "options/scene_options.h"
#include "scene/scene.h"
#include "tests/gl11/layer_start.h"
#include "tests/golden/compare.h"
#include "tests/golden/scenes.h"

namespace {

constexpr golden::Tolerance kLayerTolerance{13, 200};

// Compares the layer's picture of view with the desktop's, prints the figures and, beyond the
// bound, fails and writes the layer's picture and the difference beside each other.
void expect_matches(const std::string& scene, int view, int size, const std::vector<unsigned char>& got,
                    const std::string& reference) {
  golden::Picture want;
  ASSERT_TRUE(golden::read_png(reference, want)) << "cannot read " << reference;
  ASSERT_EQ(want.width, size);
  ASSERT_EQ(want.height, size);
  const golden::Comparison c = golden::compare(want.rgb, got, kLayerTolerance);
  std::printf("gl11 pictures: %-20s %-11s %5d of %d pixels beyond %d levels (%.3f%%), largest difference %d\n",
              scene.c_str(), golden::kViewNames[view], c.differing, size * size, kLayerTolerance.channel,
              100.0 * c.differing / (size * size), c.largest);
  if (c.passes(size, size)) return;
  const std::filesystem::path out = TEAPARTY_GL11_FAILURES;
  std::filesystem::create_directories(out);
  const std::string stem = (out / (scene + "-" + golden::kViewNames[view])).string();
  std::string error;
  std::vector<unsigned char> png;
  if (png_bytes(size, size, got, png, error)) write_file_whole(stem + ".actual.png", png, error);
  if (png_bytes(size, size, c.diff, png, error)) write_file_whole(stem + ".diff.png", png, error);
  ADD_FAILURE() << golden::describe(c, reference, size, size) << "\n  actual: " << stem
                << ".actual.png\n  diff (red = differs): " << stem << ".diff.png";
}

class LayerGolden : public testing::TestWithParam<golden::Scene> {};

TEST_P(LayerGolden, ViewsMatchTheDesktopReferences) {
  const golden::Scene& scene = GetParam();
  gl11_test::start_state().restore();
  scene.set();
  for (int view = 0; view < 3; ++view) {
    SCOPED_TRACE(std::string(scene.name) + " " + golden::kViewNames[view]);
    expect_matches(scene.name, view, scene.size, gl11_test::layer_picture(view, scene.size),
                   golden::reference_path(TEAPARTY_SOURCE_DIR, scene, view));
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LayerGolden, testing::ValuesIn(golden::kScenes),
                         [](const testing::TestParamInfo<golden::Scene>& info) {
                           return std::string(info.param.name);
                         });

// Scenes at the panel's limits, as option words for both the tool and the in-process reader.
struct LimitScene {
  const char* name;
  // Each option's value, from the option (its limits) alone.
  std::vector<std::pair<std::string, std::function<std::vector<float>(const SceneOption&)>>> values;
};

void PrintTo(const LimitScene& scene, std::ostream* os) { *os << scene.name; }

std::vector<float> highest(const SceneOption& o) { return {o.high}; }
std::vector<float> lowest(const SceneOption& o) { return {o.low}; }
std::function<std::vector<float>(const SceneOption&)> value(std::vector<float> v) {
  return [v](const SceneOption&) { return v; };
}

// Every spinner that sizes or places something in height, at one end of its range.
std::vector<std::pair<std::string, std::function<std::vector<float>(const SceneOption&)>>> sizes(
    std::vector<float> (*end)(const SceneOption&)) {
  std::vector<std::pair<std::string, std::function<std::vector<float>(const SceneOption&)>>> v;
  for (const char* name : {"ground-height", "trunk-height", "trunk-width", "leaves-width", "pole-height",
                           "pole-width", "light-width", "sun-width", "sun-distance", "teapot-size", "teacup-size",
                           "teaspoon-size"})
    v.emplace_back(name, end);
  return v;
}

template <typename T>
std::vector<T> with(std::vector<T> v, std::vector<T> more) {
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

const LimitScene kLimitScenes[] = {
    {"sizes_at_highest", with(sizes(highest), {{"time", value({12})}})},
    {"sizes_at_lowest", with(sizes(lowest), {{"time", value({12})}})},
    {"sizes_at_highest_wireframe", with(sizes(highest), {{"time", value({16})}, {"wireframe", value({1})}})},
    {"zooms_at_highest",
     {{"time", value({14})}, {"front-zoom", highest}, {"side-zoom", highest}, {"perspective-zoom", highest}}},
    {"zooms_at_lowest",
     {{"time", value({14})}, {"front-zoom", lowest}, {"side-zoom", lowest}, {"perspective-zoom", lowest}}},
    {"pans",
     {{"time", value({9})},
      {"front-pan-and-crane", value({2.5f, -1.5f})},
      {"side-pan-and-crane", value({-3, 2})},
      {"perspective-pan-and-crane", value({1.5f, 1})}}},
    {"perspective_turned_and_zoomed",
     {{"time", value({16})}, {"rotate", value({1, 1, 0, 75})}, {"perspective-zoom", value({2})},
      {"perspective-pan-and-crane", value({0.5f, -0.5f})}}},
    {"lamp_at_night_moved",
     {{"time", value({1})}, {"pole-x", value({3})}, {"pole-z", value({-2})}, {"light-on-time", lowest},
      {"light-off-time", highest}}},
};

class LayerAtLimits : public testing::TestWithParam<LimitScene> {};

// The tool's three pictures of the scene against the layer's, the scene set from the same
// option texts through the same reader.
TEST_P(LayerAtLimits, ViewsMatchTeapartySnapshot) {
  const LimitScene& scene = GetParam();
  constexpr int kSize = golden::kSize;
  gl11_test::start_state().restore();
  const std::vector<SceneOption>& options = scene_options();
  SceneValues values = scene_values_of(options, Scene::capture());
  const std::string out = std::string(TEAPARTY_GL11_SNAPSHOTS) + "/" + scene.name;
  std::string command = std::string(TEAPARTY_SNAPSHOT_BIN) + " --size " + std::to_string(kSize) + " --out " + out;
  for (const auto& [name, of] : scene.values) {
    const int i = find_scene_option(options, name);
    ASSERT_GE(i, 0) << "no option " << name;
    std::vector<float> v = of(options[i]);
    // A rotation is held as its matrix; its text is the axis and angle given here.
    const bool rotation = options[i].kind == SceneOptionKind::ROTATION;
    std::string text = rotation ? "" : scene_value_text(options[i], v);
    for (size_t k = 0; rotation && k < v.size(); ++k) text += (k ? "," : "") + std::to_string(v[k]);
    std::string error;
    ASSERT_TRUE(parse_scene_value(options[i], text, values[i], error)) << name << " " << text << ": " << error;
    command += " --" + name + "=" + text;
  }
  scene_with_values(options, values, Scene::capture()).apply();
  std::filesystem::create_directories(out);
  ASSERT_EQ(std::system((command + " > " + out + ".log 2>&1").c_str()), 0) << command << " (its output: " << out
                                                                            << ".log)";
  for (int view = 0; view < 3; ++view) {
    SCOPED_TRACE(std::string(scene.name) + " " + golden::kViewNames[view]);
    expect_matches(scene.name, view, kSize, gl11_test::layer_picture(view, kSize),
                   out + "/" + golden::kViewNames[view] + ".png");
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LayerAtLimits, testing::ValuesIn(kLimitScenes),
                         [](const testing::TestParamInfo<LimitScene>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
