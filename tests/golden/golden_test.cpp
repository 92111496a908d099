// golden_test.cpp - the three views of a table of scenes, drawn through the same offscreen path
// as teaparty-snapshot, compared with reference pictures kept beside this file.
//
// Each scene is the viewer as start-up leaves it with a few panel values changed. Together the
// scenes move every object and every value a frame reads (time, lamp times, sun distance,
// ground and pole height, the lamp's place, sizes, zooms, pans, rotation, wireframe), so a
// fault in any of them changes some pixel of some picture.
//
// With TEAPARTY_GOLDEN_UPDATE=1 (scripts/golden.sh --update) the test writes the references
// instead of checking them and prints which changed and by how much.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "scene/state.h"
#include "snapshot/offscreen_view.h"
#include "snapshot/png_file.h"
#include "tests/scene_state.h"

namespace {

// Each view is drawn at this many pixels square: large enough that the tea set (about a scene
// unit across, 20 pixels here) shows its shading and a one-slice change of the lamp pole shows,
// small enough that the references (33 files) stay a few hundred KB together.
constexpr int kSize = 200;

// What the rasteriser may change between two runs and nothing more. Mesa's llvmpipe is exact
// on one machine; another CPU (another SIMD width) or Mesa build may round an interpolated
// colour differently by a level or two, and may flip the few pixels whose centres lie exactly
// on a triangle's edge. A real change of the scene moves whole edges or shades whole surfaces:
// hundreds of pixels, or differences far above 3 levels.
constexpr int kChannelTolerance = 3;   // levels of 255, per channel
constexpr int kMaxDifferingPixels = 20;  // of 40000, per view, beyond kChannelTolerance

const char* const kViewNames[3] = {"front", "side", "perspective"};

struct Scene {
  const char* name;
  std::function<void()> set;  // the panel values that differ from the start
  // The scene whose references this one must match, when it draws the same pictures: no file
  // is kept twice, and the two are checked against each other.
  const char* same_as = nullptr;
};

// gtest names a failing case by its scene, not by the bytes of the struct.
void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

// A rotation of the Perspective view by deg about the vertical, as the "Rotate" ball leaves it.
void turn_perspective(float deg) {
  const float a = deg * float(M_PI) / 180, c = std::cos(a), s = std::sin(a);
  const float m[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
  std::copy(m, m + 16, view_rotate);
}

const Scene kScenes[] = {
    // 6 h: black sky, a sun light of no strength, the lamp lit.
    {"start", [] {}},
    // Late at night the frame draws exactly what it draws at 6 h: the sun under the ground, no
    // sun light, a black sky and the lamp lit.
    {"night", [] { sun_time = 23; }, "start"},
    {"dawn", [] { sun_time = 8.5f; }},
    {"noon", [] { sun_time = 14; }},
    {"dusk", [] { sun_time = 19.5f; }},
    {"wireframe", [] {
       sun_time = 14;
       wireframe = 1;
     }},
    // The lamp still lit at noon, so its globe and light show against the day.
    {"lamp_lit_by_day", [] {
       sun_time = 14;
       light_off_time = 15;
     }},
    // Dark at night: the globe unlit, the scene lit by nothing.
    {"lamp_off_at_night", [] {
       sun_time = 22;
       light_on_time = 23;
     }},
    // The lamp alone lights the night: its light must follow the ground, the pole and its place.
    {"lamp_moved_at_night", [] {
       sun_time = 23;
       ground_height = 1.5f;
       pole_height = 6;
       light_position[0] = 0.5f;
       lamp_pos_z = 0.5f;
     }},
    // A near sun in the morning: the light comes from much lower and closer.
    {"near_sun", [] {
       sun_time = 10;
       sun_distance = 6;
       sun_width = 3;
     }},
    {"sizes", [] {
       sun_time = 16;
       ground_height = -0.3f;
       trunk_height = 4.5f;
       trunk_width = 1.4f;
       trunk_x = -2;
       trunk_z = 1;
       leaves_width = 2;
       pole_height = 3;
       pole_width = 0.8f;
       light_width = 1.2f;
       sun_width = 9;
       teapot_size = 2;
       teapot_x = 2;
       teacup_size = 2;
       teaspoon_size = 1.5f;
       teaspoon_height = 1;
     }},
    // Front: the tea set five times larger in the middle; Side: smaller and panned; Perspective:
    // turned, zoomed and panned.
    {"zoomed", [] {
       sun_time = 12;
       front_zoom = 4;
       front_view[0] = -18;
       front_view[1] = 8;
       side_zoom = -2;
       side_view[0] = 1;
       side_view[1] = -0.5f;
       perspective_zoom = 1;
       perspective_view[0] = 0.5f;
       perspective_view[1] = -1;
       turn_perspective(30);
     }},
};

std::string reference_path(const Scene& scene, int view) {
  const char* name = scene.same_as ? scene.same_as : scene.name;
  return std::string(TEAPARTY_SOURCE_DIR) + "/tests/golden/" + name + "-" + kViewNames[view] + ".png";
}

// The start state: the viewer's start-up, run once per process, and every scene global as it
// then stands.
const SceneState& start_state() {
  static const SceneState start = [] {
    static char name[] = "golden_tests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    start_up(&argc, argv);
    return SceneState::capture();
  }();
  return start;
}

bool read_png(const std::string& path, std::vector<unsigned char>& rgb) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (!data) return false;
  bool fits = w == kSize && h == kSize;
  if (fits) rgb.assign(data, data + size_t(w) * h * 3);
  stbi_image_free(data);
  return fits;
}

struct Comparison {
  int differing = 0;    // pixels with a channel beyond kChannelTolerance
  int largest = 0;      // largest channel difference anywhere
  std::vector<unsigned char> diff;  // the reference dimmed, differing pixels in red
};

Comparison compare(const std::vector<unsigned char>& want, const std::vector<unsigned char>& got) {
  Comparison c;
  c.diff.resize(want.size());
  for (size_t p = 0; p < want.size(); p += 3) {
    int worst = 0;
    for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(want[p + k]) - int(got[p + k])));
    c.largest = std::max(c.largest, worst);
    const bool beyond = worst > kChannelTolerance;
    c.differing += beyond;
    const unsigned char grey = static_cast<unsigned char>((want[p] + want[p + 1] + want[p + 2]) / 9);
    c.diff[p] = beyond ? 255 : grey;
    c.diff[p + 1] = beyond ? 0 : grey;
    c.diff[p + 2] = beyond ? 0 : grey;
  }
  return c;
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

  for (int view = 0; view < 3; ++view) {
    SCOPED_TRACE(std::string(scene.name) + " " + kViewNames[view]);
    std::vector<unsigned char> got;
    std::string error;
    ASSERT_TRUE(render_view_offscreen(view, kSize, got, error)) << error;

    const std::string ref = reference_path(scene, view);
    std::vector<unsigned char> want;
    const bool have = read_png(ref, want);
    const Comparison c = have ? compare(want, got) : Comparison{};

    if (updating() && !scene.same_as) {
      const std::string name = std::filesystem::path(ref).filename().string();
      if (have && c.differing <= kMaxDifferingPixels) {
        std::printf("golden: %-36s %s\n", name.c_str(),
                    c.largest == 0 ? "unchanged" : "within the noise, kept");
        continue;
      }
      ASSERT_TRUE(write_png(ref, kSize, got, error)) << error;
      if (have)
        std::printf("golden: %-36s CHANGED: %d pixels beyond %d levels, largest difference %d\n",
                    name.c_str(), c.differing, kChannelTolerance, c.largest);
      else
        std::printf("golden: %-36s NEW\n", name.c_str());
      continue;
    }

    ASSERT_TRUE(have) << "no reference picture of " << kSize << " pixels at " << ref
                      << " (scripts/golden.sh --update makes it)";
    if (c.differing <= kMaxDifferingPixels) continue;

    const std::filesystem::path out = TEAPARTY_GOLDEN_FAILURES;
    std::filesystem::create_directories(out);
    const std::string stem = (out / (std::string(scene.name) + "-" + kViewNames[view])).string();
    const std::string actual = stem + ".actual.png", diff = stem + ".diff.png";
    std::string e1, e2;
    write_png(actual, kSize, got, e1);
    write_png(diff, kSize, c.diff, e2);
    ADD_FAILURE() << c.differing << " pixels differ from " << ref << " by more than "
                  << kChannelTolerance << " levels (at most " << kMaxDifferingPixels
                  << " may), largest difference " << c.largest << "\n  actual: " << actual
                  << "\n  diff (red = differs): " << diff << e1 << e2;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Golden, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
