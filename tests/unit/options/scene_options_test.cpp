// scene_options_test.cpp - the option table read from the panel's own construction: every value
// control is an option with the control's label, limits and start value; the option names, as
// scripts and scene files use them, listed here once; reading the table changes nothing and
// makes nothing (no global, no Dear ImGui context); and its start values are what the viewer's
// panel leaves in the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "glui/glui.h"
#include "base/decimal.h"
#include "options/scene_options.h"
#include "panel/panel.h"
#include "scene/handles.h"
#include "scene/state.h"
#include "tests/helpers/imgui_allocations.h"
#include "tests/helpers/scene_globals.h"

namespace {

// A panel of the test's own, built as start-up builds it (so it writes the scene's variables).
GLUI* built_panel() {
  GLUI* panel = GLUI_Master.create_headless_glui("Control");
  build_control_panel(panel);
  return panel;
}

}  // namespace

// Every control that holds a value has exactly one option, bound to the same variable, with
// the control's label, limits and start value, and no two options share a name.
TEST(SceneOptionTable, EveryValueControlOfThePanelIsAnOptionWithItsLimitsAndStart) {
  const std::vector<SceneOption>& table = scene_options();
  GLUI* panel = built_panel();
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
    std::string group;
    for (const GLUI_Control* p = c->parent_control(); p; p = p->parent_control())
      group = p->get_name() + (group.empty() ? "" : " > " + group);
    EXPECT_EQ(match->group, group) << match->name;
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

// The names are what command lines, scene files and scripts use: made from the labels by the
// rule in options/scene_options.h, and kept here, all of them in the panel's order, so that a
// label changed in the panel cannot rename an option unnoticed. (Each option's label and
// rollouts are the control's own, above; the panel's test holds the labels themselves.)
TEST(SceneOptionTable, TheOptionsAreTheseNamesInThisOrder) {
  const char* const expected[] = {
      "rotate", "perspective-zoom", "perspective-pan-and-crane", "front-zoom", "front-pan-and-crane",
      "side-zoom", "side-pan-and-crane", "ground-height", "trunk-height", "trunk-width", "tree-x", "tree-z",
      "leaves-width", "pole-height", "pole-width", "pole-x", "pole-z", "light-width", "light-on-time",
      "light-off-time", "sun-width", "sun-distance", "teapot-x", "teapot-z", "teapot-size", "teacup-x",
      "teacup-z", "teacup-size", "teaspoon-x", "teaspoon-z", "teaspoon-height", "teaspoon-size", "sun-speed",
      "time", "moving-sun", "wireframe",
  };
  const std::vector<SceneOption>& table = scene_options();
  ASSERT_EQ(table.size(), std::size(expected));
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].name, expected[i]) << "option " << i;
}

// Reading the table builds the panel into a detached tree: whatever the scene holds, no global
// changes, no Dear ImGui context or font is made, no panel is added, and the start values are
// the panel's, not what the variables happen to hold.
TEST(SceneOptionTable, ReadingTheTableChangesAndMakesNothing) {
  // Values a running viewer may hold, none of them a start value.
  teapot_x = 9;
  leaves_width = 2;
  sun_time = 13;
  wireframe = 1;
  light_position[0] = -4;
  view_rotate[0] = view_rotate[5] = 0, view_rotate[1] = 1, view_rotate[4] = -1;
  const SceneGlobals before = SceneGlobals::capture();
  const size_t panels = GLUI_Master.panels().size();
  ImGuiContext* const context = ImGui::GetCurrentContext();

  std::vector<SceneOption> table;
  {
    ImGuiAllocations allocations;
    table = read_scene_options();
    EXPECT_EQ(allocations.count(), 0) << "reading the options made something of Dear ImGui's";
  }
  EXPECT_EQ(changed_globals(before, SceneGlobals::capture()), "") << "reading the options changed these";
  EXPECT_EQ(GLUI_Master.panels().size(), panels);
  EXPECT_EQ(ImGui::GetCurrentContext(), context);

  // option | start (a rotation's: its matrix, no turn)
  const struct {
    const char* name;
    std::vector<float> start;
  } starts[] = {{"teapot-x", {3.3f}}, {"leaves-width", {3}}, {"time", {6}}, {"wireframe", {0}}, {"pole-x", {1.5f}},
                {"rotate", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
  for (const auto& s : starts) {
    const int i = find_scene_option(table, s.name);
    ASSERT_GE(i, 0) << s.name;
    EXPECT_EQ(table[i].start, s.start) << s.name;
  }
  EXPECT_EQ(table[find_scene_option(table, "teapot-x")].live, &teapot_x);
}

// What teaparty-snapshot does instead of building the panel, writing the start values, leaves
// every global as the viewer's start-up leaves it by building the panel: byte for byte.
TEST(SceneOptionTable, StartValuesLeaveTheSceneAsBuildingThePanelDoes) {
  const SceneGlobals defaults = SceneGlobals::capture();
  built_panel();
  const SceneGlobals by_panel = SceneGlobals::capture();
  EXPECT_NE(changed_globals(defaults, by_panel), "") << "building the panel sets leaves_width";
  defaults.restore();

  const std::vector<SceneOption>& table = scene_options();
  start_up_scene(table).apply();
  EXPECT_EQ(changed_globals(by_panel, SceneGlobals::capture()), "") << "the start values differ in these";
}

// The start-up scene is the scene as it starts with the one value the panel changes.
TEST(SceneOptionTable, StartUpSceneDiffersFromTheStartInTheLeavesWidthAlone) {
  const Scene s = start_up_scene(scene_options());
  EXPECT_EQ(scene_differences(start_scene(), s), " leaves_width");
  EXPECT_EQ(s.leaves_width, 3.0f);
}

// Option values go into the members their controls are bound to, of a value and not of the
// globals; every other member, the rest of an array included, stays as the base has it; read
// back they are the values given (a checkbox's as 0 or 1).
TEST(SceneOptionTable, ValuesGoIntoTheBoundMembersOfAScene) {
  const std::vector<SceneOption>& table = scene_options();
  const Scene before = Scene::capture();
  SceneValues values = start_values(table);
  values[find_scene_option(table, "teapot-x")] = {-2};
  values[find_scene_option(table, "pole-x")] = {-3.5f};
  values[find_scene_option(table, "front-pan-and-crane")] = {0.25f, -1};
  values[find_scene_option(table, "wireframe")] = {1};
  Scene base = start_scene();
  base.light_position[1] = 7;  // a lamp height carried over from an earlier frame
  const Scene s = scene_with_values(table, values, base);
  EXPECT_EQ(scene_differences(before, Scene::capture()), "") << "the globals were written";
  EXPECT_EQ(s.teapot_x, -2.0f);
  EXPECT_EQ(s.light_position[0], -3.5f);
  EXPECT_EQ(s.light_position[1], 7.0f);
  EXPECT_EQ(s.front_view[0], 0.25f);
  EXPECT_EQ(s.front_view[1], -1.0f);
  EXPECT_EQ(s.wireframe, 1);
  EXPECT_EQ(s.leaves_width, 3.0f) << "the start value, over the base's 1";
  EXPECT_EQ(scene_values_of(table, s), values);

  values[find_scene_option(table, "wireframe")] = {0.5f};
  EXPECT_EQ(scene_with_values(table, values, base).wireframe, 1);
}

// Every spinner takes the values at its limits and refuses the next float beyond them, with
// the limits named; pads take any finite number, however large.
TEST(SceneOptionTable, SpinnersTakeTheirLimitsAndRefuseJustOutsidePadsTakeAnything) {
  for (const SceneOption& o : scene_options()) {
    std::vector<float> value;
    std::string error;
    if (o.kind == SceneOptionKind::SPINNER) {
      for (float edge : {o.low, o.high}) {
        ASSERT_TRUE(parse_scene_value(o, exact_text(edge), value, error)) << o.name << ": " << error;
        EXPECT_EQ(value, std::vector<float>{edge}) << o.name;
      }
      const std::string limits = exact_text(o.low) + " to " + exact_text(o.high);
      for (float outside : {std::nextafter(o.low, -INFINITY), std::nextafter(o.high, INFINITY)}) {
        EXPECT_FALSE(parse_scene_value(o, exact_text(outside), value, error)) << o.name << " " << outside;
        EXPECT_EQ(error, exact_text(outside) + " is outside " + limits) << o.name;
      }
    } else if (o.kind == SceneOptionKind::PAD) {
      ASSERT_TRUE(parse_scene_value(o, o.count == 2 ? "-1e30,3e38" : "3e38", value, error)) << o.name << ": " << error;
      EXPECT_EQ(value.back(), 3e38f) << o.name;
    }
  }
}
