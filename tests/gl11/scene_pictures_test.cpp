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
#include <string>
#include <vector>

#include "files/pending_files.h"
#include "files/png_file.h"
#include "options/scene_options.h"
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

}  // namespace
