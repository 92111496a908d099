// no_panel_gl_test.cpp - teaparty-snapshot makes nothing of the panel toolkit's Dear ImGui: no
// context, no font atlas, no tooltip, and no panel in glui. Dear ImGui's allocations are counted
// from before this process's first statement, so whatever ran in it before the test (every test
// of this executable renders as the tool does) is counted too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "glui/glui.h"
#include "scene/handles.h"
#include "scene/state.h"
#include "snapshot/snapshot_options.h"
#include "tests/gl/snapshot/snapshot_run.h"
#include "tests/helpers/imgui_allocations.h"
#include "tests/helpers/snapshot_command_line.h"

namespace {

// Before main, so the tool's start-up and the test's own run are counted however the tests are
// ordered and grouped into processes.
ImGuiAllocations& allocations() {
  static ImGuiAllocations* const counter = new ImGuiAllocations;
  return *counter;
}
const bool counting = (allocations(), true);

class NoPanel : public SnapshotRunTest {};

}  // namespace

// A whole run as the tool's main makes it, start-up included: the command line (its options
// read from the panel's construction), the start, pictures, a tiled film and the scene file.
TEST_F(NoPanel, TheToolMakesNoDearImGuiContextNoFontAndNoPanel) {
  run_snapshot({"--size", "48", "--out=" + dir_ + "/pictures"});
  run_snapshot({"--size", "32", "--tile", "--from", "20", "--to", "2", "--frames", "3", "--out=" + dir_ + "/film"});
  SnapshotOptions options;
  std::string error;
  ASSERT_TRUE(parse_snapshot_words({"--save-scene", dir_ + "/a.scene", "--time", "3"}, options, error)) << error;

  EXPECT_TRUE(counting);
  EXPECT_EQ(allocations().count(), 0) << "Dear ImGui allocated something in this process";
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
  EXPECT_EQ(glui, nullptr) << "the tool has a panel";
  EXPECT_TRUE(GLUI_Master.panels().empty());
  // And the pictures are there: the run was a real one.
  for (const char* name : {"pictures/front.png", "pictures/side.png", "pictures/perspective.png", "film/tiled.webp"})
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/" + name)) << name;
  EXPECT_EQ(leaves_width, 3) << "the panel's start value, without the panel";
}
