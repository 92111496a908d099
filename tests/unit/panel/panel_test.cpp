// panel_test.cpp - the "Control" panel built in a headless panel and used as a user would: its
// control tree read back as a table, the values it leaves at start-up, typed values clamped or
// rejected, translation pads, the checkboxes, the two buttons ("Reset" also stops a spin) and
// the tooltips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "glui/glui.h"
#include "glui/glui_testing.h"
#include "panel/panel.h"
#include "scene/handles.h"
#include "scene/scene.h"
#include "scene/state.h"

using namespace glui_testing;

namespace {

// The "Rotate" matrix of no turn.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// ---------------------------------------------------------------------------------------------
// The panel under test
// ---------------------------------------------------------------------------------------------

class Panel : public testing::Test {
 protected:
  void SetUp() override {
    scene_.emplace(Scene::capture());
    previous_glui_ = glui;
  }
  void TearDown() override {
    scene_.reset();
    glui = previous_glui_;
  }

  // Builds the panel the way start-up does, in a fresh headless window, and lays it out.
  void build() {
    glui = GLUI_Master.create_headless_glui("Control");
    build_control_panel(glui);
    settle(glui);
  }

  // The control with this label inside the rollout labelled parent ("" for the window itself).
  GLUI_Control* find(const char* label, const char* parent) const {
    GLUI_Control* c = glui_testing::find_control(glui, label, parent);
    if (!c) ADD_FAILURE() << "no control \"" << label << "\" in \"" << parent << "\"";
    return c;
  }

  // Opens every closed rollout around c, outermost first, by clicking its header.
  void reveal(GLUI_Control* c) const {
    std::vector<GLUI_Rollout*> around;
    for (GLUI_Control* p = c->parent_control(); p; p = p->parent_control())
      around.insert(around.begin(), static_cast<GLUI_Rollout*>(p));
    for (GLUI_Rollout* r : around) {
      if (r->is_open()) continue;
      click(glui, r->rect());
      ASSERT_TRUE(r->is_open()) << "clicking \"" << r->get_name() << "\" did not open it";
    }
    ASSERT_FALSE(c->rect().empty()) << "\"" << c->get_name() << "\" is not on screen";
  }

  GLUI_Spinner* spinner(const char* label, const char* parent) const {
    GLUI_Control* c = find(label, parent);
    return c && c->kind() == GLUI_KIND_SPINNER ? static_cast<GLUI_Spinner*>(c) : nullptr;
  }

 private:
  std::optional<ScopedScene> scene_;  // the globals put back after each test
  GLUI* previous_glui_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The control tree
// ---------------------------------------------------------------------------------------------

// One control as the panel must hold it. parent is the row number (from 1) of the enclosing
// rollout, 0 for the window.
struct Row {
  GLUI_Kind kind;
  int parent;
  const char* label;
  void* live = nullptr;
  int open = 0;                 // rollouts
  float lo = 0, hi = 0;         // spinners
  bool has_start = false;       // spinners given a start value
  float start = 0;
  int trans_type = -1;          // translations
  float speed = 0;
};

Row rollout(int parent, const char* label, int open = 0) {
  Row r{GLUI_KIND_ROLLOUT, parent, label};
  r.open = open;
  return r;
}
Row spinner(int parent, const char* label, float* live, float lo, float hi) {
  Row r{GLUI_KIND_SPINNER, parent, label, live};
  r.lo = lo, r.hi = hi;
  return r;
}
Row spinner(int parent, const char* label, float* live, float lo, float hi, float start) {
  Row r = spinner(parent, label, live, lo, hi);
  r.has_start = true, r.start = start;
  return r;
}
Row translation(int parent, const char* label, int type, float* live, float speed) {
  Row r{GLUI_KIND_TRANSLATION, parent, label, live};
  r.trans_type = type, r.speed = speed;
  return r;
}
Row rotation(int parent, const char* label, float* live) {
  return Row{GLUI_KIND_ROTATION, parent, label, live};
}
Row checkbox(int parent, const char* label, int* live) {
  return Row{GLUI_KIND_CHECKBOX, parent, label, live};
}
Row button(int parent, const char* label) { return Row{GLUI_KIND_BUTTON, parent, label}; }
Row separator(int parent) { return Row{GLUI_KIND_SEPARATOR, parent, ""}; }

const Row kTree[] = {
    /*  1 */ rollout(0, "View Controls"),
    /*  2 */ rollout(1, "Perspective View Control"),
    /*  3 */ rotation(2, "Rotate", view_rotate),
    /*  4 */ spinner(2, "Zoom", &perspective_zoom, -5, 5),
    /*  5 */ translation(2, "Pan and Crane", GLUI_TRANSLATION_XY, perspective_view, 0.01f),
    /*  6 */ button(2, "Reset"),
    /*  7 */ rollout(1, "Front View Control"),
    /*  8 */ spinner(7, "Zoom", &front_zoom, -5, 5),
    /*  9 */ translation(7, "Pan and Crane", GLUI_TRANSLATION_XY, front_view, 0.01f),
    /* 10 */ rollout(1, "Side View Control"),
    /* 11 */ spinner(10, "Zoom", &side_zoom, -5, 5),
    /* 12 */ translation(10, "Pan and Crane", GLUI_TRANSLATION_XY, side_view, 0.01f),
    /* 13 */ rollout(0, "Environment", 1),
    /* 14 */ rollout(13, "Park"),
    /* 15 */ spinner(14, "Ground Height", &ground_height, -0.5f, 2.5f, 0.5f),
    /* 16 */ rollout(14, "Tree"),
    /* 17 */ spinner(16, "Trunk Height", &trunk_height, 1, 5, 3.5f),
    /* 18 */ spinner(16, "Trunk Width", &trunk_width, 0.2f, 3, 0.7f),
    /* 19 */ translation(16, "Tree X", GLUI_TRANSLATION_X, &trunk_x, 0.1f),
    /* 20 */ translation(16, "Tree Z", GLUI_TRANSLATION_Z, &trunk_z, 0.1f),
    /* 21 */ spinner(16, "Leaves Width", &leaves_width, 0.5f, 5, 3),
    /* 22 */ rollout(14, "Lamp"),
    /* 23 */ spinner(22, "Pole Height", &pole_height, 1, 9, 4),
    /* 24 */ spinner(22, "Pole Width", &pole_width, 0.05f, 1, 0.2f),
    /* 25 */ translation(22, "Pole X", GLUI_TRANSLATION_X, &light_position[0], 0.1f),
    /* 26 */ translation(22, "Pole Z", GLUI_TRANSLATION_Z, &lamp_pos_z, 0.1f),
    /* 27 */ spinner(22, "Light Width", &light_width, 0.05f, 1.5f, 0.7f),
    /* 28 */ spinner(22, "Light On Time", &light_on_time, 0, 24, 18.5f),
    /* 29 */ spinner(22, "Light Off Time", &light_off_time, 0, 24, 9),
    /* 30 */ rollout(14, "Sun"),
    /* 31 */ spinner(30, "Sun Width", &sun_width, 1, 15, 5),
    /* 32 */ spinner(30, "Sun Distance", &sun_distance, 5, 20, 14),
    /* 33 */ rollout(13, "Tea party"),
    /* 34 */ rollout(33, "Teapot"),
    /* 35 */ translation(34, "Teapot X", GLUI_TRANSLATION_X, &teapot_x, 0.1f),
    /* 36 */ translation(34, "Teapot Z", GLUI_TRANSLATION_Z, &teapot_z, 0.1f),
    /* 37 */ spinner(34, "Teapot Size", &teapot_size, 0.5f, 5),
    /* 38 */ rollout(33, "Teacup"),
    /* 39 */ translation(38, "Teacup X", GLUI_TRANSLATION_X, &teacup_x, 0.1f),
    /* 40 */ translation(38, "Teacup Z", GLUI_TRANSLATION_Z, &teacup_z, 0.1f),
    /* 41 */ spinner(38, "Teacup Size", &teacup_size, 0.5f, 5),
    /* 42 */ rollout(33, "Teaspoon"),
    /* 43 */ translation(42, "Teaspoon X", GLUI_TRANSLATION_X, &teaspoon_x, 0.1f),
    /* 44 */ translation(42, "Teaspoon Z", GLUI_TRANSLATION_Z, &teaspoon_z, 0.1f),
    /* 45 */ translation(42, "Teaspoon height", GLUI_TRANSLATION_Y, &teaspoon_height, 0.1f),
    /* 46 */ spinner(42, "Teaspoon Size", &teaspoon_size, 0.5f, 5),
    /* 47 */ spinner(13, "Sun Speed", &sun_increment, 0.001f, 0.5f),
    /* 48 */ spinner(13, "Time", &sun_time, 0, 24),
    /* 49 */ checkbox(13, "Toggle Moving Sun", &moving_sun),
    /* 50 */ checkbox(0, "Toggle Wireframe", &wireframe),
    /* 51 */ separator(0),
    /* 52 */ button(0, "Quit"),
};

// A value inside the limits that is neither a default nor a start value of any spinner, so
// what a spinner shows tells whether it took its global's value or was given one.
float off_default(const Row& r) { return r.lo + (r.hi - r.lo) * 0.3125f; }

TEST_F(Panel, ControlTreeInCreationOrder) {
  for (const Row& r : kTree)
    if (r.kind == GLUI_KIND_SPINNER) *static_cast<float*>(r.live) = off_default(r);
  build();

  const std::vector<GLUI_Control*>& controls = glui->controls();
  ASSERT_EQ(controls.size(), std::size(kTree));
  int count[GLUI_KIND_SEPARATOR + 1] = {};
  for (size_t i = 0; i < controls.size(); ++i) {
    const Row& r = kTree[i];
    const GLUI_Control* c = controls[i];
    SCOPED_TRACE(testing::Message() << "row " << i + 1 << " \"" << r.label << "\"");
    ++count[c->kind()];
    ASSERT_EQ(c->kind(), r.kind);
    EXPECT_STREQ(c->get_name(), r.label);
    const GLUI_Control* p = c->parent_control();
    int parent = 0;
    for (size_t k = 0; k < i; ++k)
      if (controls[k] == p) parent = static_cast<int>(k) + 1;
    EXPECT_EQ(parent, r.parent);
    EXPECT_EQ(c->live_address(), r.live);

    switch (r.kind) {
      case GLUI_KIND_ROLLOUT: {
        const auto* ro = static_cast<const GLUI_Rollout*>(c);
        EXPECT_EQ(ro->is_open(), r.open != 0);
        EXPECT_EQ(ro->panel_type(), GLUI_PANEL_EMBOSSED);
        break;
      }
      case GLUI_KIND_SPINNER: {
        const auto* s = static_cast<const GLUI_Spinner*>(c);
        EXPECT_EQ(c->get_id(), -1);
        EXPECT_EQ(s->limit_type(), GLUI_LIMIT_CLAMP);
        EXPECT_FLOAT_EQ(s->low_limit(), r.lo);
        EXPECT_FLOAT_EQ(s->high_limit(), r.hi);
        // Shows its global as found, unless given a start value, which it writes through.
        const float want = r.has_start ? r.start : off_default(r);
        ASSERT_NE(off_default(r), r.start);
        EXPECT_FLOAT_EQ(s->get_float_val(), want);
        EXPECT_FLOAT_EQ(*static_cast<float*>(r.live), want);
        break;
      }
      case GLUI_KIND_TRANSLATION: {
        const auto* t = static_cast<const GLUI_Translation*>(c);
        EXPECT_EQ(c->get_id(), -1);
        EXPECT_EQ(t->get_trans_type(), r.trans_type);
        EXPECT_FLOAT_EQ(t->get_speed(), r.speed);
        break;
      }
      case GLUI_KIND_ROTATION:
        EXPECT_EQ(c->get_id(), -1);
        EXPECT_FLOAT_EQ(static_cast<const GLUI_Rotation*>(c)->get_spin(), 1.0f);
        break;
      case GLUI_KIND_CHECKBOX:
        EXPECT_EQ(c->get_id(), -1);
        break;
      case GLUI_KIND_BUTTON:
        EXPECT_EQ(c->get_id(), 0);
        break;
      case GLUI_KIND_SEPARATOR:
        break;
    }
  }
  EXPECT_EQ(count[GLUI_KIND_ROLLOUT], 13);
  EXPECT_EQ(count[GLUI_KIND_SPINNER], 19);
  EXPECT_EQ(count[GLUI_KIND_TRANSLATION], 14);
  EXPECT_EQ(count[GLUI_KIND_ROTATION], 1);
  EXPECT_EQ(count[GLUI_KIND_CHECKBOX], 2);
  EXPECT_EQ(count[GLUI_KIND_SEPARATOR], 1);
  EXPECT_EQ(count[GLUI_KIND_BUTTON], 2);
}

// ---------------------------------------------------------------------------------------------
// Start-up values
// ---------------------------------------------------------------------------------------------

TEST_F(Panel, StartUpLeavesTheLeavesWidth3AndEveryOtherGlobalItsDefault) {
  // Before the panel exists every global holds its built-in default, leaves_width 1 included.
  ASSERT_EQ(scene_differences(start_scene(), Scene::capture()), "") << " differ before the panel";
  ASSERT_EQ(leaves_width, 1.0f);

  build();

  EXPECT_EQ(scene_differences(start_scene(), Scene::capture()), " leaves_width");
  EXPECT_EQ(leaves_width, 3.0f);
  GLUI_Spinner* leaves = spinner("Leaves Width", "Tree");
  ASSERT_NE(leaves, nullptr);
  EXPECT_EQ(leaves->get_float_val(), 3.0f);
}

// ---------------------------------------------------------------------------------------------
// Typed values
// ---------------------------------------------------------------------------------------------

TEST_F(Panel, TypedValuesAreClampedToTheLimitsAndNonNumbersKeepTheValue) {
  struct Case {
    const char* label;
    const char* parent;
    float* global;
    float before;
    const char* typed;
    float stored;
  };
  const Case cases[] = {
      {"Time", "Environment", &sun_time, 12, "30\r", 24},
      {"Time", "Environment", &sun_time, 12, "-1\r", 0},
      {"Time", "Environment", &sun_time, 12, "7.5\r", 7.5f},
      {"Light On Time", "Lamp", &light_on_time, 18.5f, "30\r", 24},
      {"Light On Time", "Lamp", &light_on_time, 18.5f, "-1\r", 0},
      {"Sun Speed", "Environment", &sun_increment, 0.004f, "0\r", 0.001f},
      {"Teapot Size", "Teapot", &teapot_size, 0.8f, "10\r", 5},
      {"Time", "Environment", &sun_time, 7.25f, "abc\r", 7.25f},
      {"Time", "Environment", &sun_time, 7.25f, "nan\r", 7.25f},
      {"Teapot Size", "Teapot", &teapot_size, 0.8f, "nan\r", 0.8f},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.label << "\" typed " << c.typed);
    GLUI_Spinner* s = spinner(c.label, c.parent);
    ASSERT_NE(s, nullptr);
    *c.global = c.before;
    reveal(s);
    type_into(glui, s, c.typed);
    float parsed;
    bool number = std::sscanf(c.typed, "%f", &parsed) == 1 && std::isfinite(parsed);
    EXPECT_EQ(s->is_typing(), !number) << "refused text keeps the field open";
    if (s->is_typing()) type(glui, "\x1b");
    EXPECT_FALSE(s->is_typing());
    EXPECT_FLOAT_EQ(*c.global, c.stored);
    EXPECT_FLOAT_EQ(s->get_float_val(), c.stored);
  }
}

// ---------------------------------------------------------------------------------------------
// Translation pads
// ---------------------------------------------------------------------------------------------

TEST_F(Panel, PadsMoveTheirOwnGlobalsBySpeedTimesPixelsAndNothingElse) {
  struct Change {
    float* where;
    float by;
  };
  struct Case {
    const char* label;
    const char* parent;
    float dx, dy;  // pixels dragged, screen y down
    std::vector<Change> changes;
  };
  const Case cases[] = {
      {"Pan and Crane", "Perspective View Control", 20, -20,
       {{&perspective_view[0], 0.2f}, {&perspective_view[1], 0.2f}}},
      {"Pan and Crane", "Front View Control", -10, 30,
       {{&front_view[0], -0.1f}, {&front_view[1], -0.3f}}},
      {"Pan and Crane", "Side View Control", 15, -5, {{&side_view[0], 0.15f}, {&side_view[1], 0.05f}}},
      {"Tree X", "Tree", 30, 0, {{&trunk_x, 3}}},
      {"Tree X", "Tree", -12, 0, {{&trunk_x, -1.2f}}},
      {"Tree X", "Tree", 0, 25, {}},  // an X pad ignores vertical motion
      {"Tree Z", "Tree", 0, -20, {{&trunk_z, 2}}},
      {"Pole X", "Lamp", 25, 0, {{&light_position[0], 2.5f}}},
      {"Pole Z", "Lamp", 0, 10, {{&lamp_pos_z, -1}}},
      {"Teapot X", "Teapot", 8, 0, {{&teapot_x, 0.8f}}},
      {"Teapot Z", "Teapot", 0, -8, {{&teapot_z, 0.8f}}},
      {"Teacup X", "Teacup", -8, 0, {{&teacup_x, -0.8f}}},
      {"Teacup Z", "Teacup", 0, 8, {{&teacup_z, -0.8f}}},
      {"Teaspoon X", "Teaspoon", 5, 0, {{&teaspoon_x, 0.5f}}},
      {"Teaspoon Z", "Teaspoon", 0, -5, {{&teaspoon_z, 0.5f}}},
      {"Teaspoon height", "Teaspoon", 0, -7, {{&teaspoon_height, 0.7f}}},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.label << "\" in \"" << c.parent << "\" dragged "
                                    << c.dx << ", " << c.dy);
    GLUI_Control* pad = find(c.label, c.parent);
    ASSERT_NE(pad, nullptr);
    reveal(pad);
    const Scene before = Scene::capture();
    drag(glui, pad->rect(), c.dx, c.dy);
    const Scene after = Scene::capture();
    // The pad's globals moved by speed x pixels; with them put back, every bit of the scene is
    // as it was.
    Scene rest = after;
    for (const Change& ch : c.changes) {
      const float was = *static_cast<const float*>(before.counterpart(ch.where));
      EXPECT_NEAR(*static_cast<const float*>(after.counterpart(ch.where)), was + ch.by, 1e-4f);
      *static_cast<float*>(rest.counterpart(ch.where)) = was;
    }
    EXPECT_EQ(scene_differences(before, rest), "") << " moved besides the pad's own";
  }
}

// ---------------------------------------------------------------------------------------------
// Checkboxes and buttons
// ---------------------------------------------------------------------------------------------

TEST_F(Panel, CheckboxesWriteZeroOrOne) {
  struct Case {
    const char* label;
    const char* parent;
    int* flag;
    int first, second;  // after one click, after another
  };
  const Case cases[] = {
      {"Toggle Moving Sun", "Environment", &moving_sun, 0, 1},
      {"Toggle Wireframe", "", &wireframe, 1, 0},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GLUI_Control* box = find(c.label, c.parent);
    ASSERT_NE(box, nullptr);
    reveal(box);
    click(glui, box->rect());
    EXPECT_EQ(*c.flag, c.first);
    click(glui, box->rect());
    EXPECT_EQ(*c.flag, c.second);
  }
}

TEST_F(Panel, ResetRestoresThePerspectiveViewOnlyAndThePanelShowsIt) {
  build();
  GLUI_Control* reset = find("Reset", "Perspective View Control");
  ASSERT_NE(reset, nullptr);
  reveal(reset);
  GLUI_Control* rotate = find("Rotate", "Perspective View Control");
  GLUI_Control* zoom = find("Zoom", "Perspective View Control");
  GLUI_Control* pan = find("Pan and Crane", "Perspective View Control");
  ASSERT_TRUE(rotate && zoom && pan);

  // The views as a user may have left them: a quarter turn about y, zoomed and panned.
  const float turned[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  std::memcpy(view_rotate, turned, sizeof turned);
  perspective_zoom = 2.5f;
  perspective_view[0] = 0.3f, perspective_view[1] = -0.7f;
  front_zoom = -1.5f;
  front_view[0] = 1, front_view[1] = 2;
  side_zoom = 3;
  side_view[0] = -0.4f, side_view[1] = 0.6f;
  settle(glui);
  ASSERT_EQ(zoom->value(0), 2.5f) << "the panel shows the changed view before the reset";
  ASSERT_EQ(rotate->value(2), -1.0f);

  click(glui, reset->rect());

  for (int i = 0; i < 16; ++i) EXPECT_EQ(view_rotate[i], kIdentity[i]) << "view_rotate " << i;
  EXPECT_EQ(perspective_zoom, 0.0f);
  EXPECT_EQ(perspective_view[0], 0.0f);
  EXPECT_EQ(perspective_view[1], 0.0f);
  EXPECT_EQ(front_zoom, -1.5f);
  EXPECT_EQ(front_view[0], 1.0f);
  EXPECT_EQ(front_view[1], 2.0f);
  EXPECT_EQ(side_zoom, 3.0f);
  EXPECT_EQ(side_view[0], -0.4f);
  EXPECT_EQ(side_view[1], 0.6f);

  // The button's callback runs after its frame; the frame after it shows the restored values.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(rotate->value(i), kIdentity[i]) << "Rotate shows " << i;
  EXPECT_EQ(zoom->value(0), 0.0f);
  EXPECT_EQ(pan->value(0), 0.0f);
  EXPECT_EQ(pan->value(1), 0.0f);
  EXPECT_EQ(find("Zoom", "Front View Control")->value(0), -1.5f);
}

// The panel with every rollout open, as a hand and an eye meet it: pads and the ball big enough
// to hit, rows of a kind equally tall, one labels column and one values column across all
// rollouts, pad values boxed like spinner values, and a pointer that says what can be dragged.
TEST_F(Panel, EveryRowLinesUpAndTheTargetsAreBigEnough) {
  build();
  for (bool opened = true; opened;) {  // open every rollout, outer ones first
    opened = false;
    for (GLUI_Control* c : glui->controls()) {
      if (c->kind() != GLUI_KIND_ROLLOUT) continue;
      auto* r = static_cast<GLUI_Rollout*>(c);
      if (r->is_open() || !c->is_shown()) continue;
      click(glui, c->rect());
      ASSERT_TRUE(r->is_open()) << c->get_name();
      opened = true;
    }
  }
  // Tall enough not to scroll, so every rectangle is where a click would land.
  glui->reshape(glui->width(), glui->content_height());
  settle(glui);

  std::map<int, std::set<float>> heights, label_x0, value_x0, value_x1;
  for (const GLUI_Control* c : glui->controls()) {
    GLUI_Rect r = c->rect();
    ASSERT_FALSE(r.empty() && c->kind() != GLUI_KIND_SEPARATOR) << c->get_name() << " not shown";
    if (c->kind() == GLUI_KIND_SEPARATOR) continue;
    heights[c->kind()].insert(r.height());
    if (!c->label_rect().empty()) label_x0[0].insert(c->label_rect().x0);
    if (c->kind() == GLUI_KIND_SPINNER) {
      value_x0[0].insert(r.x0);
      value_x1[0].insert(static_cast<const GLUI_Spinner*>(c)->step_up_rect().x1);
    }
    if (c->kind() == GLUI_KIND_TRANSLATION) {
      EXPECT_GE(r.width(), 40) << c->get_name();
      EXPECT_EQ(r.width(), r.height()) << c->get_name() << " is square";
      value_x1[0].insert(r.x1);
    }
    if (c->kind() == GLUI_KIND_ROTATION) {
      EXPECT_GE(r.width(), 64) << c->get_name();
    }
  }
  for (auto& [kind, set] : heights)
    EXPECT_EQ(set.size(), 1u) << "rows of kind " << kind << " have " << set.size() << " heights";
  EXPECT_EQ(label_x0[0].size(), 1u) << "labels start at " << label_x0[0].size() << " places";
  EXPECT_EQ(value_x0[0].size(), 1u) << "spinner fields start at " << value_x0[0].size() << " places";
  EXPECT_EQ(value_x1[0].size(), 1u) << "rows end at " << value_x1[0].size() << " places";

  // One decimals rule for pads and spinners.
  GLUI_Control* pan = find("Pan and Crane", "Perspective View Control");
  GLUI_Control* zoom = find("Zoom", "Perspective View Control");
  ASSERT_TRUE(pan && zoom);
  EXPECT_STREQ(pan->shown_text(), "0.000 0.000");
  EXPECT_STREQ(zoom->shown_text(), "0.000");

  struct Case {
    const char* label;
    const char* parent;
    int cursor;
  } cases[] = {
      {"Rotate", "Perspective View Control", glui_ws::kCursorCycle},
      {"Pan and Crane", "Front View Control", glui_ws::kCursorCrosshair},
      {"Tree X", "Tree", glui_ws::kCursorLeftRight},
      {"Teaspoon height", "Teaspoon", glui_ws::kCursorUpDown},
      {"Pole Z", "Lamp", glui_ws::kCursorUpDown},
      {"Time", "Environment", glui_ws::kCursorLeftRight},  // the field drags
      {"Quit", "", glui_ws::kCursorLeftArrow},
  };
  for (const Case& c : cases) {
    GLUI_Control* control = find(c.label, c.parent);
    ASSERT_NE(control, nullptr);
    move_to(glui, control->rect().center_x(), control->rect().center_y());
    EXPECT_EQ(glui->cursor(), c.cursor) << "over " << c.label;
  }
}

// "Reset" pressed while "Rotate" spins: the view goes back to the start and stays there.
TEST_F(Panel, ResetStopsASpinningRotate) {
  build();
  GLUI_Control* reset = find("Reset", "Perspective View Control");
  auto* rotate = static_cast<GLUI_Rotation*>(find("Rotate", "Perspective View Control"));
  ASSERT_TRUE(reset && rotate);
  reveal(reset);
  drag(glui, rotate->rect(), 20, 0);  // let go while moving
  ASSERT_TRUE(rotate->is_spinning());
  rotate->advance_spin(0.2f);
  ASSERT_NE(view_rotate[0], 1.0f) << "the view turns while the ball spins";

  click(glui, reset->rect());
  for (int pass = 0; pass < 5; ++pass) rotate->advance_spin(0.2f);  // the idle work goes on
  settle(glui);
  EXPECT_FALSE(rotate->is_spinning());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(view_rotate[i], kIdentity[i]) << "view_rotate " << i;
}

// Every control a person can point at says what it changes; spinners give their limits and pads
// their speed, as the panel sets them.
TEST_F(Panel, EveryControlHasATooltipWithItsRangeOrSpeed) {
  build();
  EXPECT_EQ(attach_panel_tooltips(glui), 0) << "every text found its control";
  auto number = [](float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", v);
    return std::string(s);
  };
  for (const GLUI_Control* c : glui->controls()) {
    if (c->kind() == GLUI_KIND_SEPARATOR) continue;
    std::string text = c->tooltip(), name = c->get_name();
    const GLUI_Control* parent = c->parent_control();
    std::string where = name + " in " + (parent ? parent->get_name() : "the window");
    EXPECT_EQ(text.rfind(name + ": ", 0), 0u) << where << ": \"" << text << "\"";
    if (c->kind() == GLUI_KIND_SPINNER) {
      auto* s = static_cast<const GLUI_Spinner*>(c);
      std::string range = number(s->low_limit()) + " to " + number(s->high_limit());
      EXPECT_NE(text.find(range), std::string::npos) << where << " lacks \"" << range << "\"";
      EXPECT_NE(text.find("Wheel over the value, or Up and Down"), std::string::npos) << where;
    } else if (c->kind() == GLUI_KIND_TRANSLATION) {
      std::string speed = number(static_cast<const GLUI_Translation*>(c)->get_speed()) + " ";
      EXPECT_NE(text.find(speed), std::string::npos) << where << " lacks its speed " << speed;
    }
  }
}

// How every spinner's tooltip ends.
const char kKeys[] =
    ". Wheel over the value, or Up and Down in the field: a step; with Shift, or Page Up and Page Down: ten";

// A few tooltips word for word, with their ranges and speeds as the panel's limits and speeds
// give them.
TEST_F(Panel, TooltipsReadAsWritten) {
  build();
  ASSERT_EQ(attach_panel_tooltips(glui), 0);
  // parent | label | tooltip (a spinner's ends in kKeys)
  const struct {
    const char* parent;
    const char* label;
    std::string text;
  } cases[] = {
      {"Lamp", "Pole Width", std::string("Pole Width: thickness of the lamp post, 0.05 to 1 scene units") + kKeys},
      {"Front View Control", "Zoom",
       std::string("Zoom: scales the Front view about the scene's centre, -5 to 5: 1 + Z times above 0 (6 times "
                   "at 5), 1 + Z/5 below (a point at -5); 0 leaves it as it is") + kKeys},
      {"Side View Control", "Pan and Crane",
       "Pan and Crane: drag to move the Side picture right/left (x) and up/down (y), 0.01 scene units per pixel; "
       "no limits"},
      {"Teaspoon", "Teaspoon X",
       "Teaspoon X: drag right/left to move the spoon along x in the cup, 0.1 cup units per pixel (a cup unit is "
       "0.2 scene units)"},
      {"Environment", "Sun Speed",
       std::string("Sun Speed: hours added to Time on every pass of the program's loop, 0.001 to 0.5 h") + kKeys},
      {"Environment", "Time",
       std::string("Time: hour of the scene's day, 0 to 24 h; the sun rises at 8, is highest at 14 and sets at 20") +
           kKeys},
      {"", "Toggle Wireframe", "Toggle Wireframe: draws every object in outline"},
      {"", "Quit", "Quit: ends the program"},
  };
  for (const auto& c : cases) {
    const GLUI_Control* control = find(c.label, c.parent);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->tooltip(), c.text) << c.label;
  }
}

// The words come from the table, the numbers from the control: a control whose limits or speed
// differ says so, and a control with no words in the table still gets its label and numbers.
TEST_F(Panel, TooltipNumbersAreTheControlsOwn) {
  // Static: the panel lives as long as the process.
  static float width = 1, x = 0, extra = 0.5f, pad[2] = {0, 0};
  static int flag = 0;
  GLUI* g = GLUI_Master.create_headless_glui("Control");
  GLUI_Rollout* lamp = new GLUI_Rollout(g, "Lamp", 1);
  (new GLUI_Spinner(lamp, "Pole Width", &width))->set_float_limits(0.1f, 2.5f);
  (new GLUI_Translation(lamp, "Pole X", GLUI_TRANSLATION_X, &x))->set_speed(0.25f);
  (new GLUI_Spinner(lamp, "Globe Glow", &extra))->set_float_limits(0, 1.5f);
  (new GLUI_Translation(lamp, "Globe Drift", GLUI_TRANSLATION_XY, pad))->set_speed(0.5f);
  new GLUI_Checkbox(lamp, "Toggle Glow", &flag);
  EXPECT_GT(attach_panel_tooltips(g), 0) << "the rest of the table finds no control here";
  // label | tooltip
  const struct {
    const char* label;
    std::string text;
  } cases[] = {
      {"Pole Width", std::string("Pole Width: thickness of the lamp post, 0.1 to 2.5 scene units") + kKeys},
      {"Pole X", "Pole X: drag right/left to move the lamp and its light along x, 0.25 scene units per pixel"},
      {"Globe Glow", std::string("Globe Glow: 0 to 1.5") + kKeys},
      {"Globe Drift", "Globe Drift: 0.5 per pixel dragged"},
      {"Toggle Glow", "Toggle Glow: set or clear it"},
  };
  for (const auto& c : cases) {
    const GLUI_Control* control = glui_testing::find_control(g, c.label, "Lamp");
    ASSERT_NE(control, nullptr) << c.label;
    EXPECT_EQ(control->tooltip(), c.text) << c.label;
  }
}

TEST_F(Panel, QuitEndsTheProgramWithStatusZero) {
  build();
  GLUI_Control* quit = find("Quit", "");
  ASSERT_NE(quit, nullptr);
  reveal(quit);
  EXPECT_EXIT(click(glui, quit->rect()), testing::ExitedWithCode(0), "");
}

}  // namespace
