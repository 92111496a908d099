// glui_detached_test.cpp - a detached panel: the same calls build the same tree, with no Dear
// ImGui context, font or window; its controls take their first values from where the panel is
// told the start values are, keep every later value to themselves and never write the variables
// they are bound to, whose addresses they still name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "glui/glui.h"
#include "tests/helpers/imgui_allocations.h"

namespace {

// The variables the controls are bound to, and a second set holding their start values.
struct Bound {
  float zoom = 0.5f, pan[2] = {1, 2}, tree_x = 3, time = 12;
  float rotate[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int wireframe = 1;
};
Bound live, starts;

// Where the start value of a variable of `live` is: the same place in `starts`; nullptr for
// tree_x, which then starts from the variable itself.
const void* start_in_starts(const void* address) {
  const auto* at = static_cast<const unsigned char*>(address);
  const auto* base = reinterpret_cast<const unsigned char*>(&live);
  if (address == &live.tree_x || at < base || at >= base + sizeof live) return nullptr;
  return reinterpret_cast<const unsigned char*>(&starts) + (at - base);
}

struct Tree {
  GLUI_Spinner* zoom;
  GLUI_Translation* pan;
  GLUI_Translation* tree_x;
  GLUI_Spinner* time;
  GLUI_Rotation* rotate;
  GLUI_Checkbox* wireframe;
};

// The calls a program's panel makes, with the set-up calls that write a live variable.
Tree build(GLUI* g) {
  Tree t;
  GLUI_Rollout* views = new GLUI_Rollout(g, "Views", 0, GLUI_PANEL_EMBOSSED);
  t.rotate = new GLUI_Rotation(views, "Rotate", live.rotate, -1, GLUI_CB());
  t.rotate->set_spin(1.0);
  t.zoom = new GLUI_Spinner(views, "Zoom", &live.zoom, -1, GLUI_CB());
  t.zoom->set_float_limits(-5, 5, GLUI_LIMIT_CLAMP);
  t.pan = new GLUI_Translation(views, "Pan", GLUI_TRANSLATION_XY, live.pan, -1, GLUI_CB());
  t.pan->set_speed(0.01f);
  t.tree_x = new GLUI_Translation(g, "Tree X", GLUI_TRANSLATION_X, &live.tree_x, -1, GLUI_CB());
  t.time = new GLUI_Spinner(g, "Time", &live.time, -1, GLUI_CB());
  t.time->set_float_limits(0, 24, GLUI_LIMIT_CLAMP);
  t.time->set_float_val(30);  // clamped to 24
  t.wireframe = new GLUI_Checkbox(g, "Toggle Wireframe", &live.wireframe, -1, GLUI_CB());
  new GLUI_Separator(g);
  new GLUI_Button(g, "Quit", 0, GLUI_CB());
  return t;
}

bool same_bytes(const Bound& a, const Bound& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(GluiDetached, BuildsTheTreeWithNoContextAndWritesNoVariable) {
  live = Bound();
  starts = Bound();
  starts.zoom = 9;  // outside the limits set later: clamped by the control, in the control
  starts.pan[1] = -7;
  starts.time = 6;
  starts.wireframe = 0;
  starts.rotate[0] = 1, starts.rotate[1] = 0, starts.rotate[4] = 0, starts.rotate[5] = 1;
  live.tree_x = 8;  // read from the variable itself
  const Bound before = live;
  const size_t panels = GLUI_Master.panels().size();

  ImGuiAllocations allocations;
  GLUI* g = GLUI_Master.create_detached_glui("Control", start_in_starts);
  Tree t = build(g);
  // What a program may do with a built tree: set values, spin, sync, run a frame.
  t.zoom->set_float_val(-2);
  t.wireframe->set_int_val(1);
  float turned[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
  t.rotate->set_float_array_val(turned);
  t.rotate->advance_spin(0.5f);
  g->sync_live();
  g->run_frame(0.1f);

  EXPECT_EQ(allocations.count(), 0) << "Dear ImGui allocated something";
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
  EXPECT_TRUE(same_bytes(live, before)) << "a control wrote its live variable";
  EXPECT_TRUE(g->is_detached());
  EXPECT_EQ(GLUI_Master.panels().size(), panels) << "a detached panel is no panel of the program's";
  EXPECT_EQ(g->frame_count(), 0);
  EXPECT_EQ(g->get_glut_window_id(), 0);
  EXPECT_FALSE(g->redraw_requested());

  // Each control names its variable, and holds what its calls gave it.
  EXPECT_EQ(t.zoom->live_address(), &live.zoom);
  EXPECT_EQ(t.pan->live_address(), live.pan);
  EXPECT_EQ(t.rotate->live_address(), live.rotate);
  EXPECT_EQ(t.wireframe->live_address(), &live.wireframe);
  EXPECT_EQ(t.zoom->get_float_val(), -2);
  EXPECT_EQ(t.time->get_float_val(), 24);
  EXPECT_EQ(t.wireframe->get_int_val(), 1);
  float m[16];
  t.rotate->get_float_array_val(m);
  EXPECT_TRUE(std::equal(m, m + 16, turned));
  EXPECT_EQ(t.pan->get_speed(), 0.01f);
  EXPECT_EQ(t.time->high_limit(), 24);
  EXPECT_EQ(g->controls().size(), 9u);
  delete g;  // its controls go with it
}

// Right after building, before any other call: the start values, not the variables' values.
TEST(GluiDetached, ControlsStartFromWhereTheStartValuesAre) {
  live = Bound();
  live.zoom = 4, live.pan[0] = -3, live.time = 20, live.wireframe = 0;
  starts = Bound();
  starts.zoom = 9;  // beyond the limit: the limit
  starts.pan[0] = 0.25f;
  live.tree_x = 8;
  starts.tree_x = -8;  // not used: start_in_starts has no start for it

  GLUI* g = GLUI_Master.create_detached_glui("Control", start_in_starts);
  Tree t = build(g);
  EXPECT_EQ(t.zoom->get_float_val(), 5);
  EXPECT_EQ(t.pan->value(0), 0.25f);
  EXPECT_EQ(t.pan->value(1), 2);
  EXPECT_EQ(t.tree_x->value(0), 8) << "no start given: the variable's value";
  EXPECT_EQ(t.time->get_float_val(), 24) << "set_float_val(30), clamped";
  EXPECT_EQ(t.wireframe->get_int_val(), 1);
  EXPECT_EQ(t.rotate->value(1), 1);
  delete g;

  // With no start_of at all, every control starts from its variable.
  GLUI* plain = GLUI_Master.create_detached_glui("Control");
  Tree p = build(plain);
  EXPECT_EQ(p.zoom->get_float_val(), 4);
  EXPECT_EQ(p.pan->value(0), -3);
  EXPECT_EQ(p.wireframe->get_int_val(), 0);
  delete plain;
}

// The same calls into a headless panel write the variables, as a program's panel must.
TEST(GluiDetached, AHeadlessPanelStillWritesItsVariables) {
  live = Bound();
  GLUI* g = GLUI_Master.create_headless_glui("Control");
  Tree t = build(g);
  EXPECT_EQ(live.time, 24);
  t.zoom->set_float_val(-2);
  EXPECT_EQ(live.zoom, -2);
  t.wireframe->set_int_val(0);
  EXPECT_EQ(live.wireframe, 0);
  EXPECT_FALSE(g->is_detached());
}
