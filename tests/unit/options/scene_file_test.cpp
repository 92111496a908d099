// scene_file_test.cpp - scene files: what --save-scene writes reads back to the same values
// bit for bit, comments and blanks are skipped, and each kind of bad line is refused with its
// file and line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "glui/arcball.h"
#include "options/axis_angle.h"
#include "options/numbers.h"
#include "options/scene_file.h"
#include "options/scene_options.h"
#include "scene/state.h"
#include "tests/helpers/rotation_checks.h"

namespace {

// Values with every bit of the float in use, inside each option's limits.
SceneValues odd_values(const std::vector<SceneOption>& table) {
  SceneValues values = start_values(table);
  unsigned seed = 7;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / static_cast<float>(1 << 24);  // 0..1 with 24 bits
  };
  for (size_t i = 0; i < table.size(); ++i) {
    const SceneOption& o = table[i];
    if (o.kind == SceneOptionKind::ROTATION) {  // a turn's matrix, with an axis and angle of odd bits
      const float axis[3] = {next() - 0.5f, next() - 0.5f, next() - 0.5f};
      float m[16];
      EXPECT_TRUE(axis_angle_matrix(axis[0], axis[1], axis[2], 360 * next(), m));
      values[i].assign(m, m + 16);
      continue;
    }
    for (float& v : values[i]) {
      switch (o.kind) {
        case SceneOptionKind::SPINNER:
          v = o.low + (o.high - o.low) * next();
          break;
        case SceneOptionKind::CHECKBOX:
          v = 1 - v;
          break;
        default:
          v = (next() - 0.5f) * 37.0f;
      }
    }
  }
  return values;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

TEST(SceneFile, SavedSceneReadsBackBitForBit) {
  const std::vector<SceneOption>& table = scene_options();
  const SceneValues saved = odd_values(table);
  const std::string text = scene_file_text(table, saved);
  SceneValues read = start_values(table);
  std::string error;
  ASSERT_TRUE(read_scene_text(text, "saved.scene", table, read, error)) << error << "\n" << text;
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_TRUE(same_bits(read[i], saved[i])) << table[i].name;
    // Every value has its line and a comment naming its control.
    EXPECT_NE(text.find("\n" + table[i].name + " = "), std::string::npos) << table[i].name;
    EXPECT_NE(text.find("# \"" + table[i].label + "\""), std::string::npos) << table[i].label;
  }
  EXPECT_NE(text.find("0.5 to 5"), std::string::npos) << "the ranges are written";
}

// Comments, blank lines and blanks around names and values are allowed; lines not given keep
// the values already there.
TEST(SceneFile, CommentsBlanksAndUnsetNames) {
  const std::vector<SceneOption>& table = scene_options();
  SceneValues values = start_values(table);
  std::string error;
  ASSERT_TRUE(read_scene_text("# a sunset tea\n\n  teapot-x=  -2.5   # moved left\n\t\nfront-pan-and-crane = 1 , 2\n"
                              "wireframe = 1\n",
                              "tea.scene", table, values, error))
      << error;
  const SceneValues start = start_values(table);
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].name == "teapot-x") {
      EXPECT_EQ(values[i], std::vector<float>{-2.5f});
    } else if (table[i].name == "front-pan-and-crane") {
      EXPECT_EQ(values[i], (std::vector<float>{1, 2}));
    } else if (table[i].name == "wireframe") {
      EXPECT_EQ(values[i], std::vector<float>{1});
    } else {
      EXPECT_EQ(values[i], start[i]) << table[i].name;
    }
  }
}

// A byte-order mark is taken off the first line only (where editors put it); lines end with
// "\n" or "\r\n".
TEST(SceneFile, AByteOrderMarkStartsTheFirstLine) {
  const std::vector<SceneOption>& table = scene_options();
  SceneValues values = start_values(table);
  std::string error;
  ASSERT_TRUE(read_scene_text("\xef\xbb\xbftime = 5\r\nteapot-x = 1\r\n", "bom.scene", table, values, error)) << error;
  EXPECT_EQ(values[find_scene_option(table, "time")], std::vector<float>{5});
  EXPECT_EQ(values[find_scene_option(table, "teapot-x")], std::vector<float>{1});
}

// Lines and files have a length limit: a line over it is refused with its number, however it
// ends; a file over it as a whole, read from disk.
TEST(SceneFile, OverlongLinesAndFilesAreRefused) {
  const std::vector<SceneOption>& table = scene_options();
  SceneValues values = start_values(table);
  std::string error;
  const std::string comment = "# " + std::string(SCENE_LINE_MAX - 2, 'x');
  const std::string bom = "\xef\xbb\xbf";
  const std::string value_line = "teapot-x =" + std::string(SCENE_LINE_MAX - 12, ' ') + " 2";
  // Comment lines of 100 bytes and one of 39 that end where a line of the limit and its CR
  // then fill the file's first 64 kB read exactly: the LF comes in the next read.
  std::string filler;
  while (filler.size() < 61400) filler += "#" + std::string(98, '-') + "\n";
  filler += "#" + std::string(37, '-') + "\n";
  // text | where the error is ("" when the text is read)
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"time = 5\n" + comment + "\n", ""},
      {"time = 5\n" + comment + "x\n", ":2: longer than 4096 characters"},
      // The CR of a CRLF line end and the first line's byte-order mark are not the line's.
      {"time = 5\r\n" + comment + "\r\n", ""},
      {value_line + "\r\n", ""},
      {comment + "\r", ""},
      {comment + "x\r\n", ":1: longer than 4096 characters"},
      {bom + comment + "\n", ""},
      {bom + comment + "\r\ntime = 5\r\n", ""},
      {bom + comment + "x\r\n", ":1: longer than 4096 characters"},
      {"time = 5\n" + bom + comment + "\n", ":2: longer than 4096 characters"},
      {"time = 5\n" + comment + "\r\r\n", ":2: longer than 4096 characters"},
      {filler + comment + "\r\ntime = 5\n", ""},
      {filler + comment + "x\r\n", ":616: longer than 4096 characters"},
  };
  char pattern[] = "/tmp/scene-file-test.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  for (const auto& c : cases) {
    const std::string shown_text = c.text.substr(0, 12) + "... (" + std::to_string(c.text.size()) + " bytes)";
    values = start_values(table);
    const bool ok = read_scene_text(c.text, "long.scene", table, values, error);
    EXPECT_EQ(ok, !*c.error) << shown_text << ": " << error;
    if (!ok) {
      EXPECT_EQ(error, "long.scene" + std::string(c.error)) << shown_text;
    } else if (c.text.rfind("teapot-x", 0) == 0) {
      EXPECT_EQ(values[find_scene_option(table, "teapot-x")], std::vector<float>{2});
    }
    // The file is read in pieces, each line judged as it comes.
    std::ofstream(dir + "/long.scene", std::ios::binary) << c.text;
    const bool file_ok = read_scene_file(dir + "/long.scene", table, values, error);
    EXPECT_EQ(file_ok, !*c.error) << "from a file: " << shown_text << ": " << error;
    if (!file_ok) {
      EXPECT_EQ(error, dir + "/long.scene" + c.error) << "from a file: " << shown_text;
    }
  }
  // Comment lines up to just over the limit, then a bad line that is never reached.
  {
    std::ofstream out(dir + "/big.scene");
    for (size_t written = 0; written <= SCENE_FILE_MAX; written += comment.size() + 1) out << comment << "\n";
    out << "bogus\n";
  }
  EXPECT_FALSE(read_scene_file(dir + "/big.scene", table, values, error));
  EXPECT_EQ(error, dir + "/big.scene: larger than 1 MB: not a scene file");
  // A line cut off by the end of the file is read as any other.
  std::ofstream(dir + "/unended.scene") << "teapot-x = 2";
  EXPECT_TRUE(read_scene_file(dir + "/unended.scene", table, values, error)) << error;
  EXPECT_EQ(values[find_scene_option(table, "teapot-x")], std::vector<float>{2});
  std::filesystem::remove_all(dir);
}

// An empty file marked as a save's unfinished claim on its name (files/leftovers.h) is refused:
// it would read as a scene of start values. An empty file without the mark is a scene of no
// lines, and a whole file still marked (its save killed just after putting it in place) reads.
TEST(SceneFile, AClaimLeftByASaveCutShortIsRefused) {
  const std::vector<SceneOption>& table = scene_options();
  char pattern[] = "/tmp/scene-file-test.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/teaparty-20261216-142005.scene";
  // text | mode | read
  const struct {
    const char* text;
    mode_t mode;
    bool read;
  } cases[] = {{"", 01600, false}, {"", 0644, true}, {"", 0600, true}, {"", 01644, true}, {"time = 5\n", 01600, true}};
  for (const auto& c : cases) {
    std::filesystem::remove(path);
    std::ofstream(path) << c.text;
    chmod(path.c_str(), c.mode);
    SceneValues values = start_values(table);
    std::string error;
    EXPECT_EQ(read_scene_file(path, table, values, error), c.read) << std::oct << c.mode << " '" << c.text << "'";
    if (!c.read) {
      EXPECT_EQ(error, path + ": cannot read it: a save that was cut short left it unfinished");
    }
  }
  std::filesystem::remove_all(pattern);
}

TEST(SceneFile, BadLinesAreRefusedWithFileAndLine) {
  // text | error
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"time = 5\nteapot-q = 1\n", "bad.scene:2: unknown name 'teapot-q'"},
      {"# comment\n\ntime = soon\n", "bad.scene:3: time: 'soon' is not a number"},
      {"time = 0x10\n", "bad.scene:1: time: '0x10' is not a number"},
      {"teapot-size = 6\n", "bad.scene:1: teapot-size: 6 is outside 0.5 to 5"},
      {"time 5\n", "bad.scene:1: 'time 5' is not a 'name = value' line"},
      {"--time = 5\n", "bad.scene:1: unknown name '--time' (names are written without the leading --)"},
      {"time =\n", "bad.scene:1: time: '' is not a number"},
      {"size = 800\n", "bad.scene:1: unknown name 'size'"},
      {"front-pan-and-crane = 1\n", "bad.scene:1: front-pan-and-crane: '1' is not two numbers X,Y"},
      {"wireframe = yes\n", "bad.scene:1: wireframe: 'yes' is not 0 or 1"},
      {"rotate = 0,0,0,10\n", "bad.scene:1: rotate: the axis of '0,0,0,10' has no direction"},
      {"time = 5\n\xef\xbb\xbfteapot-x = 1\n", "bad.scene:2: unknown name '\\ufeffteapot-x'"},
      {"time = \x1b[2J\n", "bad.scene:1: time: '\\x1b[2J' is not a number"},
      {"time = 5\r\nbad\rline\n", "bad.scene:2: 'bad\\rline' is not a 'name = value' line"},
  };
  for (const auto& c : cases) {
    SceneValues values = start_values(scene_options());
    std::string error;
    EXPECT_FALSE(read_scene_text(c.text, "bad.scene", scene_options(), values, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// The rotation option's matrix is glRotatef's: a quarter turn about z takes x to y; and a
// matrix written as axis and degrees reads back as the same matrix, half turns included.
TEST(SceneRotation, AxisAndDegreesToMatrixAndBack) {
  float m[16];
  ASSERT_TRUE(axis_angle_matrix(0, 0, 2, 90, m));
  const float quarter_z[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], quarter_z[i], 1e-7) << i;
  EXPECT_FALSE(axis_angle_matrix(0, 0, 0, 10, m));

  // axis | degrees
  const float turns[][4] = {{0, 1, 0, 0}, {1, 2, 3, 40}, {-1, 0.5f, 0, 179.5f}, {0, 0, 1, 180}, {1, 1, 0, 180},
                            {0.3f, -0.2f, 0.9f, 120}};
  for (const auto& t : turns) {
    float a[16], b[16];
    ASSERT_TRUE(axis_angle_matrix(t[0], t[1], t[2], t[3], a));
    const std::string text = rotation_text(a);
    std::string error;
    ASSERT_TRUE(parse_rotation(text, b, error)) << text << ": " << error;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << "turn " << t[3] << " element " << i;
  }
  // No turn reads back as no turn about the vertical, and makes exactly the identity.
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(rotation_text(identity), "0,1,0,0");
  std::string error;
  ASSERT_TRUE(parse_rotation("0,1,0,0", m, error)) << error;
  EXPECT_EQ(std::memcmp(m, identity, sizeof m), 0);
}

namespace {

const SceneOption& rotation_option() { return scene_options()[find_scene_option(scene_options(), "rotate")]; }

// The matrix the "Perspective" view holds after reading text as the value of "rotate", as a
// command line or a scene file gives it.
std::vector<float> view_matrix_of(const std::string& text) {
  std::vector<float> value;
  std::string error;
  EXPECT_TRUE(parse_scene_value(rotation_option(), text, value, error)) << text << ": " << error;
  SceneValues values = start_values(scene_options());
  values[find_scene_option(scene_options(), "rotate")] = value;
  scene_with_values(scene_options(), values, Scene::capture()).apply();
  return std::vector<float>(view_rotate, view_rotate + 16);
}

// The value of "rotate" as a scene file saved now writes it: from the matrix the view holds.
std::string saved_rotation_text() {
  const SceneValues live = scene_values_of(scene_options(), Scene::capture());
  return scene_value_text(rotation_option(), live[find_scene_option(scene_options(), "rotate")]);
}

std::string matrix_text(const std::vector<float>& m) {
  return exact_list(std::vector<float>(m.begin(), m.begin() + 11));  // the 3x3 and what lies between
}

}  // namespace

// Any turn the view was given, saved and read back, gives the view the same matrix bit for bit:
// turns chosen at random (a fixed seed), near no turn and near half a turn (where the antisymmetric
// part that the axis was read from vanishes), about each axis and the turn that was seen to come
// back 0.157 off.
TEST(SceneRotation, ASavedTurnGivesTheViewTheSameMatrix) {
  std::vector<std::vector<float>> turns = {
      {0.43536723f, 0.2440021f, -0.44054103f, 180.00006f},
      {0, 1, 0, 30}, {0, 1, 0, 0}, {1, 0, 0, 180}, {0, 0, 1, 180}, {1, 1, 0, 180}, {0, 0, 2, 90},
      {1, 0, 0, -90}, {-1, 0.5f, 0, 179.5f}, {1, 2, 3, 179.99998f}, {1, 2, 3, 180.00002f}, {3, -1, 2, 1e-5f},
      {0.3f, -0.2f, 0.9f, 359.99997f}, {0, 0, 1, 360}, {1e-30f, 1, 1e-30f, 45}, {1, 1, 1, 1e-30f}};
  unsigned seed = 20261231;
  auto uniform = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / static_cast<float>(1 << 24);  // 0..1 with 24 bits
  };
  for (int i = 0; i < 30000; ++i) {
    const float x = 2 * uniform() - 1, y = 2 * uniform() - 1, z = 2 * uniform() - 1;
    float degrees = 720 * uniform() - 360;
    if (i % 3 == 1) degrees = 180 + (uniform() - 0.5f) * 1e-3f;
    if (i % 3 == 2) degrees = (uniform() - 0.5f) * 1e-3f;
    if (x * x + y * y + z * z > 1e-6f) turns.push_back({x, y, z, degrees});
  }
  int different = 0;
  std::string examples;
  for (const std::vector<float>& turn : turns) {
    const std::string given = exact_list(turn);
    const std::vector<float> held = view_matrix_of(given);
    const std::string saved = saved_rotation_text();
    const std::vector<float> back = view_matrix_of(saved);
    if (std::memcmp(held.data(), back.data(), sizeof(float) * 16) == 0) continue;
    if (++different <= 5)
      examples += "\n  " + given + " saved as " + saved + ": " + matrix_text(held) + " came back " + matrix_text(back);
  }
  EXPECT_EQ(different, 0) << "of " << turns.size() << " turns, for instance:" << examples;

  // The text is a unit axis and degrees in the fewest digits that give the matrix, whole
  // numbers written out. given | saved
  const char* const texts[][2] = {{"0,1,0,30", "0,1,0,30"},
                                  {"0,0,2,90", "0,0,1,90"},
                                  {"0,1,0,0", "0,1,0,0"},
                                  {"1,0,0,-90", "1,0,0,-90"},
                                  {"-0.2,1,0.4,-242.5", "-0.182574185,0.91287093,0.365148371,117.5"}};
  for (const auto& t : texts) {
    view_matrix_of(t[0]);
    EXPECT_EQ(saved_rotation_text(), t[1]) << t[0];
  }
}

// A matrix the "Rotate" ball turned has drifted from every exact rotation by its float
// arithmetic, so no axis and degrees may give it bit for bit; the nearest rotation comes back,
// every element within four float steps of 1 (2^-21; 2^-22 is the most seen in 100,000), near
// half a turn as anywhere, and a proper rotation.
TEST(SceneRotation, ATurnTheBallMadeComesBackWithinFloatPrecision) {
  unsigned seed = 4242;
  auto uniform = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / static_cast<float>(1 << 23) - 1;  // -1..1
  };
  float worst = 0;
  std::string worst_text;
  for (int i = 0; i < 3000; ++i) {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int step = 0; step <= i % 40; ++step) {
      const float axis[3] = {uniform(), uniform(), uniform()};
      rotate_matrix(m, axis, 3.2f * uniform());
    }
    if (i % 3 == 0) {  // and then on to about half a turn about some axis
      float axis[3] = {uniform(), uniform(), uniform()};
      rotate_matrix(m, axis, static_cast<float>(M_PI) + 1e-5f * uniform());
    }
    std::copy(m, m + 16, view_rotate);
    const std::string saved = saved_rotation_text();
    const std::vector<float> back = view_matrix_of(saved);
    for (int k = 0; k < 16; ++k)
      if (std::fabs(back[k] - m[k]) > worst) {
        worst = std::fabs(back[k] - m[k]);
        worst_text = saved + " from " + matrix_text(std::vector<float>(m, m + 16)) + ": " + matrix_text(back);
      }
    ASSERT_NEAR(determinant3(back.data()), 1, 1e-6) << saved;
    ASSERT_LT(orthonormality_error(back.data()), 1e-6) << saved;
  }
  EXPECT_LE(worst, std::ldexp(1.0f, -21)) << worst_text;
}
