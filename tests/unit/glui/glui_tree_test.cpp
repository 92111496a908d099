// glui_tree_test.cpp - a panel's controls read back as a table: kind, label, parent, open flag,
// live variable, limits, speed, translation type, id and value, in creation order.
#include <gtest/gtest.h>

#include "glui/glui.h"

namespace {

void quit(int) {}

float zoom = 0, pan[2] = {0.25f, -1}, tree_x = 2, time_of_day = 12;
float rotate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
int wireframe = 1;

}  // namespace

TEST(GluiTree, ControlsReadBackInCreationOrder) {
  GLUI* g = GLUI_Master.create_headless_glui("Control");
  GLUI_Rollout* views = new GLUI_Rollout(g, "View Controls", false, GLUI_PANEL_EMBOSSED);
  GLUI_Rollout* persp = new GLUI_Rollout(views, "Perspective View Control", 0);
  (new GLUI_Rotation(persp, "Rotate", rotate, -1, GLUI_CB()))->set_spin(1.0);
  (new GLUI_Spinner(persp, "Zoom", &zoom, -1, GLUI_CB()))->set_float_limits(-5, 5, GLUI_LIMIT_CLAMP);
  (new GLUI_Translation(persp, "Pan and Crane", GLUI_TRANSLATION_XY, pan, -1, GLUI_CB()))->set_speed(0.01f);
  GLUI_Rollout* env = new GLUI_Rollout(g, "Environment", 1, GLUI_PANEL_EMBOSSED);
  (new GLUI_Translation(env, "Tree X", GLUI_TRANSLATION_X, &tree_x, -1, GLUI_CB()))->set_speed(0.1f);
  (new GLUI_Spinner(env, "Time", &time_of_day))->set_float_limits(0, 24, GLUI_LIMIT_CLAMP);
  new GLUI_Checkbox(g, "Toggle Wireframe", &wireframe, -1, GLUI_CB());
  new GLUI_Separator(g);
  new GLUI_Button(g, "Quit", 0, GLUI_CB(quit));

  struct Row {
    GLUI_Kind kind;
    const char* label;
    int parent;  // row of the parent rollout, -1 for the window
    void* live;
    float value0;
    int values;
  } rows[] = {
      {GLUI_KIND_ROLLOUT, "View Controls", -1, nullptr, 0, 0},
      {GLUI_KIND_ROLLOUT, "Perspective View Control", 0, nullptr, 0, 0},
      {GLUI_KIND_ROTATION, "Rotate", 1, rotate, 1, 16},
      {GLUI_KIND_SPINNER, "Zoom", 1, &zoom, 0, 1},
      {GLUI_KIND_TRANSLATION, "Pan and Crane", 1, pan, 0.25f, 2},
      {GLUI_KIND_ROLLOUT, "Environment", -1, nullptr, 0, 0},
      {GLUI_KIND_TRANSLATION, "Tree X", 5, &tree_x, 2, 1},
      {GLUI_KIND_SPINNER, "Time", 5, &time_of_day, 12, 1},
      {GLUI_KIND_CHECKBOX, "Toggle Wireframe", -1, &wireframe, 1, 1},
      {GLUI_KIND_SEPARATOR, "", -1, nullptr, 0, 0},
      {GLUI_KIND_BUTTON, "Quit", -1, nullptr, 0, 0},
  };
  const auto& controls = g->controls();
  ASSERT_EQ(controls.size(), sizeof rows / sizeof rows[0]);
  for (size_t i = 0; i < controls.size(); ++i) {
    const GLUI_Control* c = controls[i];
    const Row& r = rows[i];
    SCOPED_TRACE(r.label);
    EXPECT_EQ(c->kind(), r.kind);
    EXPECT_STREQ(c->get_name(), r.label);
    EXPECT_EQ(c->parent_control(), r.parent < 0 ? nullptr : controls[r.parent]);
    EXPECT_EQ(c->parent()->get_glui(), g);
    EXPECT_EQ(c->live_address(), r.live);
    ASSERT_EQ(c->value_count(), r.values);
    if (r.values) {
      EXPECT_FLOAT_EQ(c->value(0), r.value0) << "shows the live value from creation";
    }
  }
  EXPECT_EQ(controls[4]->value(1), -1.0f);
  EXPECT_EQ(g->children().size(), 5u);
  EXPECT_EQ(controls[1]->depth(), 1);
  EXPECT_EQ(controls[2]->depth(), 2);

  auto* views_r = static_cast<GLUI_Rollout*>(controls[0]);
  auto* env_r = static_cast<GLUI_Rollout*>(controls[5]);
  EXPECT_FALSE(views_r->is_open());
  EXPECT_TRUE(env_r->is_open());
  EXPECT_EQ(env_r->panel_type(), GLUI_PANEL_EMBOSSED);
  EXPECT_EQ(static_cast<GLUI_Rotation*>(controls[2])->get_spin(), 1.0f);
  auto* zoom_s = static_cast<GLUI_Spinner*>(controls[3]);
  EXPECT_EQ(zoom_s->limit_type(), GLUI_LIMIT_CLAMP);
  EXPECT_EQ(zoom_s->low_limit(), -5.0f);
  EXPECT_EQ(zoom_s->high_limit(), 5.0f);
  auto* pan_t = static_cast<GLUI_Translation*>(controls[4]);
  EXPECT_EQ(pan_t->get_trans_type(), GLUI_TRANSLATION_XY);
  EXPECT_FLOAT_EQ(pan_t->get_speed(), 0.01f);
  EXPECT_EQ(static_cast<GLUI_Translation*>(controls[6])->get_trans_type(), GLUI_TRANSLATION_X);
  EXPECT_EQ(controls[10]->get_id(), 0);
  EXPECT_EQ(controls[7]->get_id(), -1);
}
