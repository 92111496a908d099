// viewer_options_test.cpp - the viewer's command line against teaparty-snapshot's: every scene
// option and scene file gives both programs the same verdict, the same values and the same
// message; GLUT's own arguments pass on; the viewer refuses what is only the tool's. And the
// scene file Ctrl+S writes: named by the date, never over another, read back value for value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "app/saving.h"
#include "app/viewer_options.h"
#include "options/scene_file.h"
#include "options/scene_options.h"
#include "scene/state.h"
#include "snapshot/snapshot_options.h"
#include "tests/helpers/command_line_words.h"
#include "tests/helpers/snapshot_command_line.h"

namespace {

// The options keep pointers into the command line for GLUT, as main's argv stays for the whole
// run: the words live on here until the next call.
bool parse_viewer(std::vector<std::string> words, ViewerOptions& options, std::string& error) {
  static std::vector<std::string> command_line;
  command_line = std::move(words);
  command_line.insert(command_line.begin(), "teaparty");
  std::vector<char*> argv = argv_of(command_line);
  return parse_viewer_options(static_cast<int>(command_line.size()), argv.data(), options, error);
}

// A folder of the test's own, removed with what is in it.
struct TempFolder {
  std::string path;
  TempFolder() {
    char name[] = "/tmp/teaparty-viewer-test.XXXXXX";
    path = mkdtemp(name);
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path + "/" + name) << text;
    return path + "/" + name;
  }
};

}  // namespace

// Scene options and scene files: the viewer says exactly what the snapshot tool says, and both
// end with the same values.
TEST(ViewerCommandLine, SceneOptionsReadAsTheSnapshotToolReadsThem) {
  TempFolder dir;
  const std::string file = dir.write("tea.scene", "teapot-x = 2\ntime = 19\n");
  const std::string bad_file = dir.write("bad.scene", "time = 19\ntree-x 2\n");
  const std::vector<std::vector<std::string>> lines = {
      {"--time", "14"},
      {"--time=14"},
      {"--time", "0x10"},
      {"--time", "nan"},
      {"--time", "24.5"},
      {"--time="},
      {"--time"},
      {"--time", "--wireframe"},
      {"--wireframe"},
      {"--wireframe=0"},
      {"--wireframe=2"},
      {"--moving-sun=0", "--time", "19", "--tree-x", "2"},
      {"--teapot-x", "-12.5"},
      {"--teapot-x", "1,2"},
      {"--front-pan-and-crane", "0.5,-1"},
      {"--front-pan-and-crane", "0.5"},
      {"--front-pan-and-crane", "1e39,0"},
      {"--rotate", "0,1,0,30"},
      {"--rotate", "0,0,0,30"},
      {"--colour", "red"},
      {"--colour=red"},
      {"--wireframe", "2"},
      {"--time", "3", "--colour", "red"},
      {"-x"},
      {"--"},
      {"picture.png"},
      {"--scene", file},
      {"--scene=" + file},
      {"--scene", file, "--teapot-x", "3"},  // after the file: wins
      {"--teapot-x", "3", "--scene", file},  // before it: loses
      {"--scene", bad_file},
      {"--scene", dir.path},
      {"--scene", "/nonexistent/teaparty.scene"},
      {"--scene="},
      {"--scene"},
  };
  for (const std::vector<std::string>& words : lines) {
    ViewerOptions viewer;
    SnapshotOptions snapshot;
    std::string viewer_error, snapshot_error;
    const bool viewer_ok = parse_viewer(words, viewer, viewer_error);
    const bool snapshot_ok = parse_snapshot_words(words, snapshot, snapshot_error);
    EXPECT_EQ(viewer_ok, snapshot_ok) << "[" << line_of(words) << "] viewer: " << viewer_error
                                      << " / snapshot: " << snapshot_error;
    if (!viewer_ok) {
      EXPECT_FALSE(viewer_error.empty()) << line_of(words);
      EXPECT_EQ(viewer_error, snapshot_error) << line_of(words);
    } else if (viewer_ok && snapshot_ok) {
      if (viewer.scene)
        EXPECT_EQ(scene_differences(*viewer.scene, snapshot.scene), "") << line_of(words);
      else
        EXPECT_EQ(scene_differences(start_up_scene(scene_options()), snapshot.scene), "") << line_of(words);
    }
  }
  // The file's values, and the precedence, as the tool has them.
  ViewerOptions o;
  std::string error;
  ASSERT_TRUE(parse_viewer({"--teapot-x", "3", "--scene", file, "--tree-x", "-1"}, o, error)) << error;
  ASSERT_TRUE(o.scene.has_value());
  EXPECT_EQ(o.scene->teapot_x, 2.0f);
  EXPECT_EQ(o.scene->sun_time, 19.0f);
  EXPECT_EQ(o.scene->trunk_x, -1.0f);
}

// The viewer's own arguments: GLUT's pass on in order (with their values), --save-dir must
// name a folder, the tool's output options are unknown here, and with no scene option the
// viewer has no values to apply at all.
TEST(ViewerCommandLine, GlutArgumentsSaveFolderAndTheToolsOptions) {
  TempFolder dir;
  std::ofstream(dir.path + "/a-file") << "not a folder\n";
  // words | accepted | the error, or the arguments GLUT gets after the program's name
  const struct {
    std::vector<std::string> words;
    bool ok;
    std::string error;
    std::vector<std::string> glut;
    bool scene;  // values to apply
  } cases[] = {
      {{}, true, "", {}, false},
      {{"-sync"}, true, "", {"-sync"}, false},
      {{"-display", ":7", "--time", "3", "-geometry", "300x300+0+0", "-iconic"},
       true, "", {"-display", ":7", "-geometry", "300x300+0+0", "-iconic"}, true},
      {{"-display"}, false, "-display needs a value", {}, false},
      {{"--save-dir", dir.path}, true, "", {}, false},
      {{"--save-dir=" + dir.path, "--wireframe"}, true, "", {}, true},
      {{"--save-dir"}, false, "--save-dir needs a value", {}, false},
      {{"--save-dir="}, false, "--save-dir needs a folder", {}, false},
      {{"--save-dir", dir.path + "/missing"}, false,
       "--save-dir: '" + dir.path + "/missing' does not exist: make the folder first, or name one that does", {}, false},
      {{"--save-dir", dir.path + "/a-file"}, false, "--save-dir: '" + dir.path + "/a-file' is not a folder", {}, false},
      {{"--save-dir", dir.path + "/a-file/below"}, false,
       "--save-dir: '" + dir.path + "/a-file/below' is not a folder", {}, false},
      {{"--tme", "3"}, false, "unknown option '--tme': did you mean --time?", {}, false},
      {{"--save-dri", dir.path}, false, "unknown option '--save-dri': did you mean --save-dir?", {}, false},
      {{"--help=1"}, false, "--help takes no value", {}, false},
      {{"--size", "400"}, false, "unknown option '--size'", {}, false},
      {{"--tile"}, false, "unknown option '--tile'", {}, false},
      {{"--save-scene", "a.scene"}, false, "unknown option '--save-scene'", {}, false},
      {{"-geometry", "300x300", "extra"}, false, "unexpected argument 'extra' (options start with --)", {}, false},
  };
  for (const auto& c : cases) {
    ViewerOptions o;
    std::string error;
    ASSERT_EQ(parse_viewer(c.words, o, error), c.ok) << "[" << line_of(c.words) << "] " << error;
    if (!c.ok) {
      EXPECT_EQ(error, c.error) << line_of(c.words);
      continue;
    }
    std::vector<std::string> glut;
    ASSERT_EQ(o.glut_argv.back(), nullptr) << line_of(c.words);
    EXPECT_EQ(std::string(o.glut_argv[0]), "teaparty");
    for (size_t i = 1; i + 1 < o.glut_argv.size(); ++i) glut.push_back(o.glut_argv[i]);
    EXPECT_EQ(glut, c.glut) << line_of(c.words);
    EXPECT_EQ(o.scene.has_value(), c.scene) << line_of(c.words);
  }
  ViewerOptions o;
  std::string error;
  ASSERT_TRUE(parse_viewer({"--help", "--time", "99"}, o, error));
  EXPECT_TRUE(o.help);
  const std::string help = viewer_usage_text();
  for (const char* part : {"--scene FILE", "--save-dir DIR", "--check", "--time X", "--moving-sun[=0|1]", "Ctrl+S", "Ctrl+P"})
    EXPECT_NE(help.find(part), std::string::npos) << part;

  // --check only marks the line for checking, wherever it stands: the rest is read as without
  // it, and a refusal is the same refusal.
  ASSERT_TRUE(parse_viewer({"--time", "3"}, o, error)) << error;
  EXPECT_FALSE(o.check);
  ASSERT_TRUE(parse_viewer({"--time", "3", "--check", "-sync"}, o, error)) << error;
  EXPECT_TRUE(o.check);
  EXPECT_TRUE(o.scene.has_value());
  ASSERT_EQ(o.glut_argv.size(), 3u);
  EXPECT_EQ(std::string(o.glut_argv[1]), "-sync");
  EXPECT_FALSE(parse_viewer({"--check", "--time", "25"}, o, error));
  EXPECT_EQ(error, "--time: 25 is outside 0 to 24");
  EXPECT_FALSE(parse_viewer({"--check=1"}, o, error));
  EXPECT_EQ(error, "--check takes no value");
}

// Both programs' --help fit a terminal of 80 columns: a longer line wraps there and breaks the
// columns of the option table.
TEST(CommandLineHelp, BothHelpTextsFitEightyColumns) {
  const struct {
    const char* program;
    std::string help;
  } texts[] = {{"teaparty", viewer_usage_text()}, {"teaparty-snapshot", usage_text(scene_options())}};
  for (const auto& t : texts) {
    ASSERT_GT(t.help.size(), 1000u) << t.program << ": the help is not all there";
    size_t start = 0, number = 1;
    while (start < t.help.size()) {
      size_t end = t.help.find('\n', start);
      if (end == std::string::npos) end = t.help.size();
      const std::string line = t.help.substr(start, end - start);
      EXPECT_LE(line.size(), 80u) << t.program << " --help, line " << number << ": " << line;
      start = end + 1;
      ++number;
    }
    EXPECT_EQ(t.help.back(), '\n') << t.program;
  }
}

// Ctrl+S's file: named by the local date and time, a second one in the same second beside the
// first, every value of the panel read back as it was; a folder that cannot take it gets
// nothing, and says why.
TEST(ViewerSaveScene, DatedNameNeverOverwritesAndReadsBack) {
  setenv("TZ", "UTC", 1);
  tzset();
  const std::vector<SceneOption>& table = scene_options();
  // Values as a user leaves them on the panel.
  SceneValues values = scene_values_of(table, Scene::capture());
  values[find_scene_option(table, "time")] = {17.25f};
  values[find_scene_option(table, "teapot-x")] = {-1.5f};
  values[find_scene_option(table, "wireframe")] = {1};
  const int rotate = find_scene_option(table, "rotate");
  std::string error;
  ASSERT_TRUE(parse_scene_value(table[rotate], "0,1,0,30", values[rotate], error)) << error;
  scene_with_values(table, values, Scene::capture()).apply();

  TempFolder dir;
  const std::time_t when = 1797430805;  // 2026-12-16 14:20:05 UTC
  std::string first, second;
  ASSERT_TRUE(save_scene_now(dir.path, when, first, error)) << error;
  EXPECT_EQ(first, dir.path + "/teaparty-20261216-142005.scene");
  ASSERT_TRUE(save_scene_now(dir.path + "/", when, second, error)) << error;
  EXPECT_EQ(second, dir.path + "/teaparty-20261216-142005-2.scene");

  SceneValues back = start_values(table);
  ASSERT_TRUE(read_scene_file(first, table, back, error)) << error;
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(back[i], values[i]) << table[i].name;

  // A "folder" that is a file: the reason, and no file anywhere.
  const std::string not_a_folder = dir.write("plain", "x");
  std::string path;
  EXPECT_FALSE(save_scene_now(not_a_folder, when, path, error));
  EXPECT_NE(error.find("could not write '" + not_a_folder + "/teaparty-20261216-142005.scene': Not a directory"),
            std::string::npos)
      << error;
}
