// golden_test.cpp - the three views of a table of scenes, drawn through the same offscreen path
// as teaparty-snapshot, compared with reference pictures kept beside this file.
//
// Each scene is the viewer as start-up leaves it with a few panel values changed. Together the
// scenes move every object and every value a frame reads (time, lamp times, sun distance,
// ground and pole height, the lamp's place, sizes, zooms, pans, rotation, wireframe), so a
// fault in any of them changes some pixel of some picture. The close-ups make every object
// large in some picture: a routine of the scene graph that draws nothing, or draws in another
// colour, changes hundreds to thousands of pixels there, far beyond the comparison's noise.
//
// With TEAPARTY_GOLDEN_UPDATE=1 (scripts/golden.sh --update) the test writes the references
// instead of checking them and prints which changed and by how much.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "files/pending_files.h"
#include "files/png_file.h"
#include "scene/state.h"
#include "snapshot/offscreen_context.h"
#include "snapshot/offscreen_view.h"
#include "tests/golden/compare.h"
#include "tests/golden/scenes.h"
#include "tests/helpers/scene_state.h"

namespace {

using golden::kScenes;
using golden::kSize;
using golden::kViewNames;
using golden::Scene;

std::string reference_path(const Scene& scene, int view) { return golden::reference_path(TEAPARTY_SOURCE_DIR, scene, view); }

// The start state: the viewer's start-up as teaparty-snapshot runs it (no windows, no
// display), once per process, and every scene global as it then stands.
const SceneState& start_state() {
  static const SceneState start = [] {
    std::string error;
    EXPECT_TRUE(start_up_offscreen(error)) << error;
    return SceneState::capture();
  }();
  return start;
}

bool updating() {
  const char* v = std::getenv("TEAPARTY_GOLDEN_UPDATE");
  return v && std::string(v) == "1";
}

class Golden : public testing::TestWithParam<Scene> {};

TEST_P(Golden, ViewsMatchTheirReferences) {
  const Scene& scene = GetParam();
  start_state().restore();
  scene.set();

  const int size = scene.size;
  for (int view = 0; view < 3; ++view) {
    SCOPED_TRACE(std::string(scene.name) + " " + kViewNames[view]);
    std::vector<unsigned char> got;
    std::string error;
    ASSERT_TRUE(render_view_offscreen(view, size, got, error)) << error;

    const std::string ref = reference_path(scene, view);
    golden::Picture want;
    const bool have = golden::read_png(ref, want) && want.width == size && want.height == size;
    const golden::Comparison c = have ? golden::compare(want.rgb, got) : golden::Comparison{};

    if (updating() && !scene.same_as) {
      const std::string name = std::filesystem::path(ref).filename().string();
      if (have && c.passes(size, size)) {
        std::printf("golden: %-36s %s\n", name.c_str(),
                    c.largest == 0 ? "unchanged" : "within the noise, kept");
        continue;
      }
      std::vector<unsigned char> png;
      ASSERT_TRUE(png_bytes(size, size, got, png, error)) << error;
      ASSERT_TRUE(write_file_whole(ref, png, error)) << error;
      if (have)
        std::printf("golden: %-36s CHANGED: %d pixels beyond %d levels, largest difference %d\n",
                    name.c_str(), c.differing, golden::kChannelTolerance, c.largest);
      else
        std::printf("golden: %-36s NEW\n", name.c_str());
      continue;
    }

    ASSERT_TRUE(have) << "no reference picture of " << size << " pixels at " << ref
                      << " (scripts/golden.sh --update makes it)";
    if (c.passes(size, size)) continue;

    const std::filesystem::path out = TEAPARTY_GOLDEN_FAILURES;
    std::filesystem::create_directories(out);
    const std::string stem = (out / (std::string(scene.name) + "-" + kViewNames[view])).string();
    const std::string actual = stem + ".actual.png", diff = stem + ".diff.png";
    std::string e1, e2;
    std::vector<unsigned char> actual_png, diff_png;
    if (png_bytes(size, size, got, actual_png, e1)) write_file_whole(actual, actual_png, e1);
    if (png_bytes(size, size, c.diff, diff_png, e2)) write_file_whole(diff, diff_png, e2);
    ADD_FAILURE() << golden::describe(c, ref, size, size) << "\n  actual: " << actual
                  << "\n  diff (red = differs): " << diff << e1 << e2;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Golden, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
