// address_test.cpp - the page's address as the viewer's command line: the same words give the
// same values and, refused, the viewer's own message; the address of a changed scene reads back
// to the same values, bit for bit, and holds no character an address would take otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/viewer_options.h"
#include "options/scene_options.h"
#include "scene/scene.h"
#include "scene/state.h"
#include "site/address.h"
#include "tests/helpers/command_line_words.h"

namespace {

bool parse_viewer(std::vector<std::string> words, ViewerOptions& options, std::string& error) {
  static std::vector<std::string> command_line;
  command_line = std::move(words);
  command_line.insert(command_line.begin(), "teaparty");
  std::vector<char*> argv = argv_of(command_line);
  return parse_viewer_options(static_cast<int>(command_line.size()), argv.data(), options, error);
}

size_t option_at(const char* name) {
  const int i = find_scene_option(scene_options(), name);
  EXPECT_GE(i, 0) << name;
  return static_cast<size_t>(i);
}

TEST(PageAddress, ReadsWhatTheViewerReadsAndRefusesWithItsMessage) {
  const std::vector<std::vector<std::string>> lines = {
      {"--time=14", "--wireframe=1", "--rotate=0,1,0,30"},
      {"--wireframe"},
      {"--time=14", "--time=3"},
      {"--teapot-size=5", "--perspective-pan-and-crane=-1.5,2"},
      {"--time=x"},
      {"--tme=14"},
      {"--teapot-size=9"},
      {"--rotate=0,0,0,30"},
      {"--wireframe=2"},
      {"--time"},
      {"--time=<img src=x onerror=alert(1)>"},
      {"time=14"},
      {"--scene=park.scene"},  // the page names no file: a scene file is dropped or chosen
  };
  for (const auto& words : lines) {
    SceneValues values;
    std::string error;
    const AddressRead read = read_address_words(words, values, error);
    ViewerOptions viewer;
    std::string viewer_error;
    const bool viewer_read = parse_viewer(words, viewer, viewer_error);
    if (words[0].rfind("--scene", 0) == 0) {
      EXPECT_EQ(read, AddressRead::BAD) << line_of(words);
      EXPECT_NE(error.find("unknown option '--scene'"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(read == AddressRead::READ, viewer_read) << line_of(words) << error << " / " << viewer_error;
    if (read == AddressRead::READ) {
      const std::vector<SceneOption>& table = scene_options();
      ASSERT_TRUE(viewer.scene.has_value()) << line_of(words);
      EXPECT_EQ(scene_values_of(table, scene_with_values(table, values, start_up_scene(table))),
                scene_values_of(table, *viewer.scene))
          << line_of(words);
    } else {
      EXPECT_EQ(error, viewer_error) << line_of(words);
      EXPECT_TRUE(values.empty()) << line_of(words) << ": a refused address must start the scene as always";
    }
  }
}

// The "Scene Graph" window's switch: one entry, so the address and the command line take the
// same words, set the same and refuse with the same message.
TEST(PageAddress, TheOutlineSwitchReadsAsTheViewersOption) {
  struct Case {
    std::vector<std::string> words;
    bool read, outline;
    const char* error;
  };
  const Case cases[] = {
      {{}, true, false, ""},
      {{"--outline"}, true, true, ""},
      {{"--outline=1"}, true, true, ""},
      {{"--outline=0"}, true, false, ""},
      {{"--outline", "--outline=0"}, true, false, ""},
      {{"--outline=1", "--time=14"}, true, true, ""},
      {{"--outline=2"}, false, false, "--outline: '2' is not 0 or 1"},
      {{"--outline="}, false, false, "--outline: '' is not 0 or 1"},
      {{"--outlin"}, false, false, "unknown option '--outlin': did you mean --outline?"},
  };
  for (const Case& c : cases) {
    SceneValues values;
    std::string error;
    bool outline = !c.outline;  // set either way by a read address
    const AddressRead read = read_address_words(c.words, values, error, &outline);
    ViewerOptions viewer;
    std::string viewer_error;
    const bool viewer_read = parse_viewer(c.words, viewer, viewer_error);
    EXPECT_EQ(read == AddressRead::READ, c.read) << line_of(c.words) << ": " << error;
    EXPECT_EQ(viewer_read, c.read) << line_of(c.words) << ": " << viewer_error;
    if (c.read) {
      EXPECT_EQ(outline, c.outline) << line_of(c.words);
      EXPECT_EQ(viewer.outline, c.outline) << line_of(c.words);
    } else {
      EXPECT_EQ(error, c.error) << line_of(c.words);
      EXPECT_EQ(viewer_error, c.error) << line_of(c.words);
    }
  }
}

TEST(PageAddress, NoWordsLeaveTheStartAndHelpGivesTheOptions) {
  SceneValues values;
  std::string error;
  EXPECT_EQ(read_address_words({}, values, error), AddressRead::READ);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(read_address_words({"--help"}, values, error), AddressRead::HELP);
  EXPECT_NE(error.find("--teapot-size"), std::string::npos) << error;
}

TEST(PageAddress, ViewAddressReadsBackBitForBit) {
  const std::vector<SceneOption>& options = scene_options();
  SceneValues values = start_values(options);
  EXPECT_EQ(view_address(options, values), "");

  values[option_at("time")] = {14.123456f};
  values[option_at("wireframe")] = {1};
  values[option_at("perspective-pan-and-crane")] = {-0.1f, 1e-7f};
  values[option_at("teapot-size")] = {5};
  // A rotation the arcball made: not a round axis and angle.
  SceneValues turned;
  std::string error;
  ASSERT_EQ(read_address_words({"--rotate=0.3,-0.8,0.52,123.4"}, turned, error), AddressRead::READ) << error;
  values[option_at("rotate")] = turned[option_at("rotate")];

  const std::string address = view_address(options, values);
  EXPECT_EQ(address.find_first_not_of("?&=abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~,"),
            std::string::npos) << address;
  EXPECT_EQ(address.rfind("?rotate=", 0), 0u) << address << ": the options' order";
  SceneValues back;
  ASSERT_EQ(read_address_words(address_words(address), back, error), AddressRead::READ) << address << ": " << error;
  for (size_t i = 0; i < options.size(); ++i)
    EXPECT_EQ(std::memcmp(back[i].data(), values[i].data(), values[i].size() * sizeof(float)), 0)
        << options[i].name << " in " << address;
}

TEST(PageAddress, WordsOfAnAddress) {
  const struct { const char* address; std::vector<std::string> words; } cases[] = {
      {"", {}},
      {"?", {}},
      {"?time=14", {"--time=14"}},
      {"?time=14&wireframe", {"--time=14", "--wireframe"}},
      {"?a%20b=%3Cimg%3E&&c=%41%zz%4", {"--a b=<img>", "--c=A%zz%4"}},
      {"?rotate=0,1,0,30", {"--rotate=0,1,0,30"}},
  };
  for (const auto& c : cases) EXPECT_EQ(address_words(c.address), c.words) << c.address;
}

// After long spinning the arcball's matrix is a rotation no axis and degrees give bit for bit:
// the link says the nearest one, and the scene takes it, so the link reopens what shows.
TEST(PageAddress, TheLinkSetsADriftedTurnToTheOneItSays) {
  SceneValues turned;
  std::string error;
  ASSERT_EQ(read_address_words({"--rotate=0.3,-0.8,0.52,123.4", "--wireframe"}, turned, error), AddressRead::READ);
  scene_with_values(scene_options(), turned, Scene::capture()).apply();
  view_rotate[0] = std::nextafter(view_rotate[0], 2.0f);  // drifted by a unit in the last place
  view_rotate[5] = std::nextafter(view_rotate[5], -2.0f);
  float drifted[16];
  std::memcpy(drifted, view_rotate, sizeof drifted);

  const std::string address = link_to_this_view();
  SceneValues back;
  ASSERT_EQ(read_address_words(address_words(address), back, error), AddressRead::READ) << address << error;
  const SceneValues live = scene_values_of(scene_options(), Scene::capture());
  for (size_t i = 0; i < live.size(); ++i)
    EXPECT_EQ(std::memcmp(back[i].data(), live[i].data(), live[i].size() * sizeof(float)), 0)
        << scene_options()[i].name << ": the scene is not what " << address << " reopens";
  EXPECT_NE(std::memcmp(drifted, view_rotate, sizeof drifted), 0) << "the drifted turn stayed, which " << address
                                                                  << " cannot say";
  EXPECT_NE(address.find("wireframe=1"), std::string::npos) << address;
}

TEST(PageAddress, EscapesAllButTheSafeCharacters) {
  const struct { const char* text; const char* escaped; } cases[] = {
      {"0,1,0,30", "0,1,0,30"}, {"-1.5e-7", "-1.5e-7"}, {"a b", "a%20b"}, {"x&y=z", "x%26y%3Dz"},
      {"<img>", "%3Cimg%3E"}, {"100%", "100%25"}, {"\xc3\xa9", "%C3%A9"}, {"+", "%2B"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(address_escaped(c.text), c.escaped) << c.text;
}

}  // namespace
