// glui_controls_test.cpp - the toolkit's controls driven headless as a user drives them: typing
// and dragging spinners, dragging pads and the arcball, spinning, checkboxes, buttons, rollouts,
// clicks whose press and release arrive between two frames, and the layout written for scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <unistd.h>

#include "glui/arcball.h"
#include "glui/glui.h"
#include "glui/layout_report.h"
#include "glui/glui_testing.h"
#include "tests/helpers/rotation_checks.h"

using namespace glui_testing;

namespace {

std::vector<int> calls;  // ids passed to record_call, in order
void record_call(int id) { calls.push_back(id); }

GLUI* new_panel() { return GLUI_Master.create_headless_glui("test"); }

struct SpinnerPanel {
  GLUI* g = new_panel();
  float live = 5;
  GLUI_Spinner* s;
  explicit SpinnerPanel(float low = 0, float high = 24) {
    s = new GLUI_Spinner(g, "Time", &live, 3, GLUI_CB(record_call));
    s->set_float_limits(low, high, GLUI_LIMIT_CLAMP);
    settle(g);
    calls.clear();
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Spinners
// ---------------------------------------------------------------------------------------------

// Enter applies what is typed, clamped, and the field shows what was stored; text that is not a
// finite number is refused: the field stays open and marked, the value as it was, until Escape.
TEST(GluiSpinner, TypedValuesAreClampedAndNonNumbersRejected) {
  struct Case {
    const char* typed;
    float expected;
    const char* shown;  // the field afterwards; nullptr: still open on the refused text
  } cases[] = {
      {"12.5\r", 12.5f, "12.500"}, {"30\r", 24, "24.000"}, {"-1\r", 0, "0.000"},
      {"24\r", 24, "24.000"},      {" 7 \r", 7, "7.000"},
      {"abc\r", 5, nullptr},       {"nan\r", 5, nullptr},  {"inf\r", 5, nullptr},
      {"-inf\r", 5, nullptr},      {"0x10\r", 5, nullptr},  // decimal only, as scene options
      {"1e39\r", 24, "24.000"},    {"-1e39\r", 0, "0.000"},  // past the float range: clamped as 1e38 is
      {"\b\r", 5, nullptr},  // the selected "5" erased: nothing is no number either
  };
  for (const Case& c : cases) {
    SpinnerPanel p;
    type_into(p.g, p.s, c.typed);
    EXPECT_FLOAT_EQ(p.live, c.expected) << '"' << c.typed << '"';
    EXPECT_FLOAT_EQ(p.s->get_float_val(), c.expected);
    EXPECT_EQ(calls.size(), c.shown && c.expected != 5 ? 1u : 0u) << "callback once per change";
    if (c.shown) {
      EXPECT_FALSE(p.s->is_typing()) << "Enter ends the typing";
      EXPECT_STREQ(p.s->shown_text(), c.shown) << '"' << c.typed << '"';
      continue;
    }
    EXPECT_TRUE(p.s->is_typing()) << '"' << c.typed << "\" stays open";
    EXPECT_TRUE(p.s->is_refused()) << '"' << c.typed << "\" is marked";
    type(p.g, "\x1b");
    EXPECT_FALSE(p.s->is_typing()) << "Escape gives up on it";
    EXPECT_FALSE(p.s->is_refused());
    EXPECT_FLOAT_EQ(p.live, 5);
  }
}

// A typed value that the limits change says so for a moment under the field ("24 is the most"),
// and the note goes by itself; a comma where the point goes is refused with the number it
// meant to be. What the limits keep as typed, and other refused text, say what they always did.
TEST(GluiSpinner, AClampedOrCommaTypedValueSaysSo) {
  struct Case {
    const char* typed;
    float low, high;
    float expected;
    const char* note;  // under the field once the typing is applied (or refused)
    bool refused;
  } cases[] = {
      {"99\r", 0, 24, 24, "24 is the most", false},
      {"-3\r", 0, 24, 0, "0 is the least", false},
      {"1e39\r", 0, 24, 24, "24 is the most", false},
      {"0\r", 0.001f, 0.5f, 0.001f, "0.001 is the least", false},
      {"0.75\r", 0.05f, 0.7f, 0.7f, "0.7 is the most", false},
      {"24\r", 0, 24, 24, "", false},
      {"12.5\r", 0, 24, 12.5f, "", false},
      {"1,5\r", 0, 24, 5, "use a point: 1.5", true},
      {"-0,25\r", -5, 5, 5, "use a point: -0.25", true},
      {"1,5,2\r", 0, 24, 5, "not a number; Esc cancels", true},
      {"abc\r", 0, 24, 5, "not a number; Esc cancels", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SpinnerPanel p(c.low, c.high);
    type_into(p.g, p.s, c.typed);
    EXPECT_FLOAT_EQ(p.live, c.expected);
    EXPECT_EQ(p.s->is_typing(), c.refused);
    EXPECT_STREQ(p.s->note(), c.note);
    EXPECT_EQ(p.s->note_rect().empty(), !c.note[0]) << "the note is drawn";
    if (c.refused) {
      type(p.g, "\x1b");
      continue;
    }
    if (!c.note[0]) continue;
    EXPECT_GE(p.s->note_rect().y0, p.s->rect().y1) << "under the field";
    wait_frames(p.g, 60);
    EXPECT_STREQ(p.s->note(), c.note) << "gone within a second";
    wait_frames(p.g, 300);
    EXPECT_STREQ(p.s->note(), "") << "still there after five seconds";
    EXPECT_TRUE(p.s->note_rect().empty());
    // Typing anew takes an earlier note away at once.
    type_into(p.g, p.s, c.typed);
    ASSERT_STREQ(p.s->note(), c.note);
    type_into(p.g, p.s, "3");
    EXPECT_STREQ(p.s->note(), "");
    type(p.g, "\r");
  }
}

// Enter, Tab, Shift-Tab and a click elsewhere keep what was typed; Escape alone drops it. Tab
// and Shift-Tab go on to the next and previous spinner's field, its text selected.
TEST(GluiSpinner, LeavingTheFieldAppliesTheTypingAndTabMovesOn) {
  struct Case {
    const char* what;
    int key;         // the key that ends the typing, or 0 for a click in the window's corner
    int modifiers;
    float expected;  // "Time" afterwards (typed 9, was 5)
    int typing;      // which spinner types next: -1 none, 0 "Sun Speed", 1 "Time", 2 "Zoom"
  } cases[] = {
      {"Enter", '\r', 0, 9, -1},
      {"Tab", '\t', 0, 9, 2},
      {"Shift-Tab", '\t', glui_ws::kShift, 9, 0},
      {"a click elsewhere", 0, 0, 9, -1},
      {"Escape", 27, 0, 5, -1},
  };
  for (const Case& c : cases) {
    GLUI* g = new_panel();
    float speed = 0.004f, time = 5, zoom = 0;
    GLUI_Spinner* spinners[3] = {new GLUI_Spinner(g, "Sun Speed", &speed),
                                 new GLUI_Spinner(g, "Time", &time), new GLUI_Spinner(g, "Zoom", &zoom)};
    spinners[0]->set_float_limits(0.001f, 0.5f);
    spinners[1]->set_float_limits(0, 24);
    spinners[2]->set_float_limits(-5, 5);
    settle(g);
    type_into(g, spinners[1], "9");
    ASSERT_TRUE(spinners[1]->is_typing()) << c.what;
    if (c.key) {
      g->keyboard(static_cast<unsigned char>(c.key), c.modifiers);
      settle(g);
    } else {
      click(g, 2, 2);
    }
    EXPECT_FLOAT_EQ(time, c.expected) << c.what;
    EXPECT_FALSE(spinners[1]->is_typing()) << c.what;
    for (int i = 0; i < 3; ++i) {
      if (i != 1) {
        EXPECT_EQ(spinners[i]->is_typing(), i == c.typing) << c.what << ", spinner " << i;
      }
    }
    if (c.typing < 0) continue;
    // The next field has the keyboard with its whole text selected: typing replaces it.
    type(g, "-2\r");
    float expected = c.typing == 0 ? 0.001f : -2;  // "Sun Speed" clamps
    EXPECT_FLOAT_EQ(spinners[c.typing]->get_float_val(), expected) << c.what;
  }
}

TEST(GluiSpinner, KeysTypedRightAfterTheClickAreNotLost) {
  SpinnerPanel p;
  // Click, digits and Enter all queued before a single frame has run.
  GLUI_Rect r = p.s->rect();
  p.g->motion(px(r.center_x()), px(r.center_y()));
  p.g->mouse(glui_ws::kLeftButton, glui_ws::kDown, px(r.center_x()), px(r.center_y()));
  p.g->mouse(glui_ws::kLeftButton, glui_ws::kUp, px(r.center_x()), px(r.center_y()));
  for (const char* c = "17.25\r"; *c; ++c) p.g->keyboard(static_cast<unsigned char>(*c));
  settle(p.g);
  EXPECT_FLOAT_EQ(p.live, 17.25f);
}

// Keys as GLUT hands them over: Ctrl+letter arrives as its control character (Ctrl+Z as 26)
// with the Ctrl modifier; Enter, Backspace, Tab and Escape come without it.
void keys(GLUI* g, const char* text) {
  for (const char* c = text; *c; ++c) {
    const unsigned char key = static_cast<unsigned char>(*c);
    const bool ctrl = key >= 1 && key <= 26 && !std::strchr("\r\n\b\t", *c);
    g->keyboard(key, ctrl ? glui_ws::kCtrl : 0);
  }
  settle(g);
}

// Each click on the field starts a new typing of the value as it is now. Undo and redo (Ctrl+Z,
// Ctrl+Y) work within one typing but cannot reach back into an earlier typing of the same
// field, whose text is gone: its edits point past the end of the new text, and replaying them
// used to end the program on a Dear ImGui assertion (the first case is the road the panel fuzz
// found: a Backspace, Enter, a new click, Ctrl+Z).
TEST(GluiSpinner, UndoAndRedoStayWithinOneTyping) {
  struct Case {
    const char* first;   // typed after the first click on the field (the value is 5); a click
                         // elsewhere ends the typing if the keys did not (applying it), and
                         // Escape a typing left open on refused text
    const char* second;  // typed after a second click
    float expected;
  } cases[] = {
      {"-inf\b\r", "\x1a\r", 5},            // Backspace re-inserted past the end of "5"
      {"12345\r", "\x1a\x1a\x1a\x1a\x1a\r", 24},  // digits deleted past the end of "24"
      {"9999\x1a", "\x19\r", 24},           // a redo left over from an undone digit (999 kept)
      {"3\r", "8\b\x1a\r", 8},              // within one typing, Ctrl+Z brings the 8 back
      {"3\r", "81\x1a\x1a\x1a\r", 3},       // ... and undoes as far as the typing's start
  };
  for (const Case& c : cases) {
    SpinnerPanel p;
    click(p.g, p.s->rect());
    keys(p.g, c.first);
    if (p.s->is_typing()) click(p.g, 2, 2);  // the window's corner, away from the field
    if (p.s->is_refused()) keys(p.g, "\x1b");
    ASSERT_FALSE(p.s->is_typing()) << c.first;
    click(p.g, p.s->rect());
    keys(p.g, c.second);
    EXPECT_FALSE(p.s->is_typing());
    EXPECT_FLOAT_EQ(p.live, c.expected) << "first typing \"" << c.first << "\"";
  }
}

TEST(GluiSpinner, DraggingTheFieldChangesTheValueBySpeedTimesPixels) {
  SpinnerPanel p;
  drag(p.g, p.s->rect(), 30, 0);
  EXPECT_NEAR(p.live, 5 + 30 * p.s->drag_speed(), 0.01);
  EXPECT_FALSE(p.s->is_typing()) << "a drag does not open the text box";
  EXPECT_FALSE(calls.empty());
  float after_right = p.live;
  drag(p.g, p.s->rect(), -20, 0);
  EXPECT_NEAR(p.live, after_right - 20 * p.s->drag_speed(), 0.01);
  drag(p.g, p.s->rect(), 2000, 0);  // far past the limit
  EXPECT_FLOAT_EQ(p.live, 24);
}

TEST(GluiSpinner, ArrowsStepWithinTheLimits) {
  SpinnerPanel p(0, 24);
  click(p.g, p.s->step_up_rect());
  EXPECT_NEAR(p.live, 5.1, 1e-5);
  click(p.g, p.s->step_down_rect());
  click(p.g, p.s->step_down_rect());
  EXPECT_NEAR(p.live, 4.9, 1e-5);
  EXPECT_EQ(calls, (std::vector<int>{3, 3, 3}));
  p.s->set_float_val(24);
  click(p.g, p.s->step_up_rect());
  EXPECT_FLOAT_EQ(p.live, 24);
}

// Held down, an arrow steps once, pauses, repeats, and after about a second goes ten times as
// fast; let go, it stops.
// In a spinner's field Up and Down step by the arrows' step and Page Up and Page Down by ten
// steps, from the number typed when there is one; a wheel notch over the value steps it, ten
// with Shift, field open or not; the wheel elsewhere steps nothing. Limits hold at both ends,
// and the field shows the new value selected, so typing on replaces it.
TEST(GluiSpinner, KeysAndTheWheelStepTheValueWithinItsLimits) {
  enum How { KEY, NOTCH, NOTCH_ON_LABEL };
  struct Case {
    const char* name;
    How how;
    int key_or_notches;  // a GLUT special key, or notches (up positive)
    int modifiers;
    const char* typed;   // typed into the field first ("" to leave it as opened), or nullptr: closed
    float start, expected;
  } cases[] = {
      {"Up", KEY, glui_ws::kKeyUp, 0, "", 5, 5.1f},
      {"Down", KEY, glui_ws::kKeyDown, 0, "", 5, 4.9f},
      {"Page Up", KEY, glui_ws::kKeyPageUp, 0, "", 5, 6},
      {"Page Down", KEY, glui_ws::kKeyPageDown, 0, "", 5, 4},
      {"Up from the typed number", KEY, glui_ws::kKeyUp, 0, "7", 5, 7.1f},
      {"Up at the top", KEY, glui_ws::kKeyUp, 0, "", 24, 24},
      {"Page Up near the top", KEY, glui_ws::kKeyPageUp, 0, "", 23.5f, 24},
      {"Page Down near the bottom", KEY, glui_ws::kKeyPageDown, 0, "", 0.5f, 0},
      {"Down between two steps", KEY, glui_ws::kKeyDown, 0, "", 5.04f, 5},
      {"a notch up", NOTCH, 1, 0, nullptr, 5, 5.1f},
      {"two notches down", NOTCH, -2, 0, nullptr, 5, 4.8f},
      {"a notch with Shift", NOTCH, 1, glui_ws::kShift, nullptr, 5, 6},
      {"a notch with Shift at the bottom", NOTCH, -1, glui_ws::kShift, nullptr, 0.5f, 0},
      {"a notch over the open field", NOTCH, 1, 0, "", 5, 5.1f},
      {"a notch over the label", NOTCH_ON_LABEL, 1, 0, nullptr, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpinnerPanel p;
    p.s->set_float_val(c.start);
    settle(p.g);
    if (c.typed) type_into(p.g, p.s, c.typed);
    GLUI_Rect at = c.how == NOTCH_ON_LABEL ? p.s->label_rect() : p.s->rect();
    int x = px(at.center_x()), y = px(at.center_y());
    if (c.how == KEY) {
      p.g->special(c.key_or_notches);
    } else {
      p.g->motion(x, y);
      for (int i = 0; i < std::abs(c.key_or_notches); ++i) {
        int button = c.key_or_notches > 0 ? 3 : 4;
        p.g->mouse(button, glui_ws::kDown, x, y, c.modifiers);
        p.g->mouse(button, glui_ws::kUp, x, y, c.modifiers);
      }
    }
    settle(p.g);
    EXPECT_FLOAT_EQ(p.live, c.expected);
    if (c.typed) {
      EXPECT_TRUE(p.s->is_typing()) << "the field stays open";
      type(p.g, "\r");
      EXPECT_FLOAT_EQ(p.live, c.expected) << "Enter keeps what the field shows";
    } else {
      EXPECT_FALSE(p.s->is_typing());
    }
    if (c.expected != c.start) {
      EXPECT_FALSE(calls.empty()) << "the callback is called";
    }
  }
}

TEST(GluiSpinner, HoldingAnArrowRepeatsAndSpeedsUp) {
  GLUI* g = new_panel();
  float live = 0;
  GLUI_Spinner* s = new GLUI_Spinner(g, "Count", &live);
  s->set_float_limits(0.01f, 1000, GLUI_LIMIT_CLAMP);  // a fine step and room to run
  settle(g);
  float step = s->step(), start = live;
  GLUI_Rect up = s->step_up_rect();
  g->motion(px(up.center_x()), px(up.center_y()));
  g->mouse(glui_ws::kLeftButton, glui_ws::kDown, px(up.center_x()), px(up.center_y()));
  auto hold_for = [&](double seconds) {  // 5 ms frames
    for (int i = 0; i < static_cast<int>(seconds * 200 + 0.5); ++i) g->run_frame(0.005f);
  };
  hold_for(0.3);
  EXPECT_FLOAT_EQ(live, start + step) << "the press stepped once, then a pause";
  hold_for(0.125);  // 0.425 s held
  float slow_start = live;
  hold_for(0.5);  // 0.925 s
  float slow = live - slow_start;
  EXPECT_NEAR(slow, 10 * step, 1e-3) << "repeating, twenty times a second";
  hold_for(0.1);  // 1.025 s
  float fast_start = live;
  hold_for(0.5);  // 1.525 s
  float fast = live - fast_start;
  EXPECT_NEAR(fast / slow, 10, 1e-3) << "ten times the pace after a second";
  g->mouse(glui_ws::kLeftButton, glui_ws::kUp, px(up.center_x()), px(up.center_y()));
  settle(g);
  float released = live;
  wait_frames(g, 30);
  EXPECT_EQ(live, released) << "let go, it stops";
  EXPECT_FALSE(g->wants_frame());
}

// Whatever the user's input changes, the first frame after it already shows the new value, and
// the panel settles showing it: a still mouse must not leave an old number on screen. (In a real
// window, through GLUT's callbacks: GluiWindow.TheFirstFrameDrawnAfterAQuickClickShowsItsEffect.)
TEST(GluiInput, EveryChangeShowsInTheFrameThatMadeIt) {
  struct Panel {
    GLUI* g = new_panel();
    float speed = 0.004f;
    float pan[2] = {0, 0};
    int flag = 1;
    GLUI_Spinner* s;
    GLUI_Translation* t;
    GLUI_Checkbox* c;
    Panel() {
      s = new GLUI_Spinner(g, "Sun Speed", &speed);  // no callback, as on the real panel
      s->set_float_limits(0.001f, 0.5f, GLUI_LIMIT_CLAMP);
      t = new GLUI_Translation(g, "Pan and Crane", GLUI_TRANSLATION_XY, pan);
      t->set_speed(0.01f);
      c = new GLUI_Checkbox(g, "Toggle Moving Sun", &flag);
      settle(g);
    }
  };
  using Click = void (*)(GLUI*, const GLUI_Rect&);
  Click queue_click = [](GLUI* g, const GLUI_Rect& r) {  // press and release between two frames
    g->motion(px(r.center_x()), px(r.center_y()));
    g->mouse(glui_ws::kLeftButton, glui_ws::kDown, px(r.center_x()), px(r.center_y()));
    g->mouse(glui_ws::kLeftButton, glui_ws::kUp, px(r.center_x()), px(r.center_y()));
  };
  struct Case {
    const char* what;
    void (*act)(Panel&, Click);
    const char* shown;  // what the changed control shows afterwards
    int control;        // 0 spinner, 1 pad, 2 checkbox
  } cases[] = {
      {"up arrow", [](Panel& p, Click q) { q(p.g, p.s->step_up_rect()); }, "0.005", 0},
      {"down arrow", [](Panel& p, Click q) { q(p.g, p.s->step_down_rect()); }, "0.003", 0},
      {"two quick clicks",
       [](Panel& p, Click q) {
         q(p.g, p.s->step_up_rect());
         q(p.g, p.s->step_up_rect());
       },
       "0.006", 0},
      {"typed and Enter, clamped",
       [](Panel& p, Click) {
         type_into(p.g, p.s, "");
         for (const char* k = "9\r"; *k; ++k) p.g->keyboard(static_cast<unsigned char>(*k));
       },
       "0.500", 0},
      {"pad dragged",
       [](Panel& p, Click) {
         GLUI_Rect r = p.t->rect();
         p.g->motion(px(r.center_x()), px(r.center_y()));
         p.g->mouse(glui_ws::kLeftButton, glui_ws::kDown, px(r.center_x()), px(r.center_y()));
         p.g->motion(px(r.center_x() + 10), px(r.center_y()));
         p.g->mouse(glui_ws::kLeftButton, glui_ws::kUp, px(r.center_x() + 10), px(r.center_y()));
       },
       "0.100 0.000", 1},
      {"checkbox", [](Panel& p, Click q) { q(p.g, p.c->rect()); }, "0", 2},
  };
  for (const Case& c : cases) {
    Panel p;
    GLUI_Control* controls[3] = {p.s, p.t, p.c};
    GLUI_Control* changed = controls[c.control];
    std::string before = changed->shown_text();
    c.act(p, queue_click);
    for (int frame = 0; frame < 100 && (p.g->wants_frame() || frame == 0); ++frame) {
      p.g->run_frame();
      if (frame == 0) {
        EXPECT_STREQ(changed->shown_text(), c.shown) << c.what << ": the first frame after it";
      }
      if (changed->differs_from_live()) continue;  // not yet: nothing to compare
      char expected[64];
      if (c.control == 0) {
        std::snprintf(expected, sizeof expected, "%.3f", p.speed);
      } else if (c.control == 1) {
        std::snprintf(expected, sizeof expected, "%.3f %.3f", p.pan[0], p.pan[1]);
      } else {
        std::snprintf(expected, sizeof expected, "%d", p.flag);
      }
      if (!p.s->is_typing()) {
        EXPECT_STREQ(changed->shown_text(), expected) << c.what << ", frame " << frame;
      }
    }
    EXPECT_FALSE(p.g->wants_frame()) << c.what;
    EXPECT_STREQ(changed->shown_text(), c.shown) << c.what << " (was " << before << ")";
  }
}

TEST(GluiSpinner, ProgramCallsClampAndWriteThrough) {
  GLUI* g = new_panel();
  float live = 7;
  GLUI_Spinner* s = new GLUI_Spinner(g, "Leaves Width", &live);
  EXPECT_FLOAT_EQ(s->get_float_val(), 7) << "shows the live value when created";
  s->set_float_limits(0.5f, 5, GLUI_LIMIT_CLAMP);
  EXPECT_FLOAT_EQ(live, 5) << "new limits clamp the current value";
  s->set_float_val(3);
  EXPECT_FLOAT_EQ(live, 3);
  s->set_float_val(-10);
  EXPECT_FLOAT_EQ(live, 0.5f);

  float free_live = 0;
  GLUI_Spinner* unlimited = new GLUI_Spinner(g, "Free", &free_live);
  unlimited->set_float_val(1e6f);
  EXPECT_FLOAT_EQ(free_live, 1e6f);
}

// ---------------------------------------------------------------------------------------------
// Translation pads
// ---------------------------------------------------------------------------------------------

TEST(GluiTranslation, DragsMoveTheFloatsBySpeedTimesPixels) {
  struct Case {
    int type;
    float speed, dx, dy;
    float expected0, expected1;  // the bound floats after the drag, from 1 and 2
  } cases[] = {
      {GLUI_TRANSLATION_XY, 0.01f, 30, -20, 1.3f, 2.2f},  // right and up: both grow
      {GLUI_TRANSLATION_XY, 0.01f, -10, 40, 0.9f, 1.6f},
      {GLUI_TRANSLATION_X, 0.1f, 30, 25, 4.0f, 2},        // only x moves
      {GLUI_TRANSLATION_Y, 0.1f, 25, -30, 4.0f, 2},       // up is positive
      {GLUI_TRANSLATION_Z, 0.1f, 25, 30, -2.0f, 2},
      {GLUI_TRANSLATION_X, 0.1f, 300, 0, 31.0f, 2},       // no limits, and the drag may leave the pad
  };
  for (const Case& c : cases) {
    GLUI* g = new_panel();
    float live[3] = {1, 2, 77};  // the third float is no pad's business
    GLUI_Translation* t = new GLUI_Translation(g, "Pan and Crane", c.type, live);
    t->set_speed(c.speed);
    settle(g);
    drag(g, t->rect(), c.dx, c.dy, 5);
    EXPECT_NEAR(live[0], c.expected0, 1e-4) << "type " << c.type;
    EXPECT_NEAR(live[1], c.expected1, 1e-4) << "type " << c.type;
    EXPECT_EQ(live[2], 77);
    EXPECT_NEAR(t->value(0), live[0], 1e-6) << "the pad shows what it wrote";
  }
}

// ---------------------------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------------------------

struct BallPanel {
  GLUI* g = new_panel();
  float* m = lasting_matrix();
  GLUI_Rotation* r;
  BallPanel() {
    r = new GLUI_Rotation(g, "Rotate", m);
    r->set_spin(1.0f);
    settle(g);
  }
  // A ball left spinning would turn m in later tests' idle work.
  ~BallPanel() { EXPECT_TRUE(stop_spinning(g)); }
};

TEST(GluiRotation, DraggingTurnsTheMatrixAndKeepsItAProperRotation) {
  BallPanel p;
  drag(p.g, p.r->rect(), 20, 0, 4, 10);  // right, then a rest before the release
  EXPECT_GT(p.m[8], 0.1f) << "dragging right turns the z axis towards +x";
  EXPECT_NEAR(p.m[9], 0, 1e-5) << "a horizontal drag turns about y only";
  for (int i = 0; i < 8; ++i) drag(p.g, p.r->rect(), 13.0f * (i % 3) - 10, 17.0f - 5 * i, 3, 10);
  EXPECT_LT(orthonormality_error(p.m), 1e-5f);
  EXPECT_NEAR(determinant3(p.m), 1.0f, 1e-5);
  EXPECT_FALSE(p.r->is_spinning()) << "released at rest: no spin";
}

TEST(GluiRotation, ReleasedWhileMovingItSpinsThroughTheIdleWorkUntilAClick) {
  BallPanel p;
  drag(p.g, p.r->rect(), 20, 0);
  ASSERT_TRUE(p.r->is_spinning());
  EXPECT_GT(p.r->spin_rate(), 0);
  float before[16];
  std::copy(p.m, p.m + 16, before);
  GLUI_Master.run_idle_work();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  GLUI_Master.run_idle_work();
  EXPECT_NE(p.m[0], before[0]) << "the idle work turned the matrix";
  EXPECT_GT(p.m[8], before[8]) << "on in the direction of the drag";
  float rate = p.r->spin_rate();
  for (int i = 0; i < 100000; ++i) p.r->advance_spin(0.016f);
  EXPECT_FLOAT_EQ(p.r->spin_rate(), rate) << "set_spin(1): undamped";
  EXPECT_LT(orthonormality_error(p.m), 1e-5f);
  EXPECT_NEAR(determinant3(p.m), 1.0f, 1e-5);

  click(p.g, p.r->rect());
  EXPECT_FALSE(p.r->is_spinning());
  std::copy(p.m, p.m + 16, before);
  GLUI_Master.run_idle_work();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  GLUI_Master.run_idle_work();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p.m[i], before[i]);
}

// Whether a release flings, judged by the pace the drag's motion reached the panel at. A desktop
// mouse reports every frame; through a browser page (noVNC, x11vnc) and WebDriver each step of
// a drag may come a quarter second after the last, and the release as long after the last step,
// though the hand never stopped. A rest well beyond the drag's own pace is a stop, however the
// motion came. Frames are 1/60 s.
TEST(GluiRotation, AReleaseFlingsUnlessThePointerRestedLongerThanTheDragsPace) {
  struct Case {
    const char* what;
    int frames_between_moves;  // frames with no motion between two steps of the drag
    int rest_frames;           // frames with no motion between the last step and the release
    bool spins;
  } cases[] = {
      {"a desktop fling: a move every frame, released at once", 0, 0, true},
      {"a desktop stop: a move every frame, then a rest of 0.2 s", 0, 12, false},
      {"through the page: a step every 0.25 s, released 0.27 s after the last", 15, 16, true},
      {"through the page: a step every 0.1 s, released 0.13 s after the last", 6, 8, true},
      {"through the page, then a stop: a rest of 1 s after the last step", 15, 60, false},
  };
  for (const Case& c : cases) {
    BallPanel p;
    const GLUI_Rect r = p.r->rect();
    const float x = static_cast<float>(px(r.center_x())), y = static_cast<float>(px(r.center_y()));
    move_to(p.g, x, y);
    press(p.g, x, y);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
      wait_frames(p.g, c.frames_between_moves);
      move_to(p.g, x + 3.0f * i, y);
    }
    wait_frames(p.g, c.rest_frames);
    release(p.g, x + 3.0f * steps, y);
    EXPECT_EQ(p.r->is_spinning(), c.spins) << c.what;
    if (!c.spins || !p.r->is_spinning()) continue;
    // The spin goes on at the drag's speed: what the ball turned over its last steps, over the
    // time they took (not the time of the one frame that carried each step).
    const float step_seconds = (c.frames_between_moves + 1) / 60.0f;
    float a[3], b[3], axis[3], angle;
    const float dx = x - r.center_x(), dy = y - r.center_y();
    arcball_point(dx + 3.0f * (steps - 1), dy, r.width() * 0.5f, a);
    arcball_point(dx + 3.0f * steps, dy, r.width() * 0.5f, b);
    ASSERT_TRUE(arcball_rotation(a, b, axis, &angle));
    EXPECT_NEAR(p.r->spin_rate(), angle / step_seconds, 0.25f * angle / step_seconds) << c.what;
  }
}

// Press, move and release that reach the panel together (a quick flick arriving between two
// frames, or in one burst over a remote display) fling at a speed the motion could have had in
// a frame's time, not at the turn divided by the toolkit's inner step between queued events.
TEST(GluiRotation, AFlickArrivingInOneBurstSpinsAtAFramesPace) {
  BallPanel p;
  const GLUI_Rect r = p.r->rect();
  const float x = static_cast<float>(px(r.center_x())), y = static_cast<float>(px(r.center_y()));
  move_to(p.g, x, y);
  p.g->mouse(glui_ws::kLeftButton, glui_ws::kDown, px(x), px(y));
  p.g->motion(px(x + 6), px(y));
  p.g->mouse(glui_ws::kLeftButton, glui_ws::kUp, px(x + 6), px(y));
  settle(p.g);
  ASSERT_TRUE(p.r->is_spinning()) << "released while moving";
  float a[3], b[3], axis[3], angle;
  const float dx = x - r.center_x(), dy = y - r.center_y();
  arcball_point(dx, dy, r.width() * 0.5f, a);
  arcball_point(dx + 6, dy, r.width() * 0.5f, b);
  ASSERT_TRUE(arcball_rotation(a, b, axis, &angle));
  EXPECT_LE(p.r->spin_rate(), angle * 60.0f * 1.01f) << "at most the turn in one frame's time";
  EXPECT_GT(p.r->spin_rate(), 0);
}

TEST(GluiRotation, NoSpinWithoutSetSpinAndDampedSpinsStop) {
  BallPanel p;
  p.r->set_spin(0);
  drag(p.g, p.r->rect(), 20, 0);
  EXPECT_FALSE(p.r->is_spinning());

  p.r->set_spin(0.9f);
  drag(p.g, p.r->rect(), 20, 0);
  ASSERT_TRUE(p.r->is_spinning());
  for (int i = 0; i < 2000 && p.r->is_spinning(); ++i) p.r->advance_spin(0.016f);
  EXPECT_FALSE(p.r->is_spinning());
}

// A view reset writes the matrix between passes; a spin that went on from it would undo the
// reset at once. Both ways a write reaches the ball stop it: the idle work and a panel frame.
TEST(GluiRotation, AProgramWriteStopsASpin) {
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (bool through_a_frame : {false, true}) {
    BallPanel p;
    drag(p.g, p.r->rect(), 20, 0);
    ASSERT_TRUE(p.r->is_spinning());
    p.r->advance_spin(0.1f);
    ASSERT_GT(p.m[8], 0.01f) << "spinning turns the matrix";
    std::copy(identity, identity + 16, p.m);  // the program resets the view between frames
    if (through_a_frame) p.g->run_frame();
    p.r->advance_spin(0.1f);
    EXPECT_FALSE(p.r->is_spinning()) << (through_a_frame ? "after a frame" : "in the idle work");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p.m[i], identity[i]) << "the reset stays";
    EXPECT_EQ(p.r->value(0), 1.0f) << "the ball shows the reset matrix";
  }
}

// ---------------------------------------------------------------------------------------------
// Checkbox, button, callbacks
// ---------------------------------------------------------------------------------------------

TEST(GluiCheckbox, ClicksWriteOneThenZero) {
  GLUI* g = new_panel();
  int live = 0;
  GLUI_Checkbox* c = new GLUI_Checkbox(g, "Toggle Wireframe", &live, 4, GLUI_CB(record_call));
  settle(g);
  calls.clear();
  click(g, c->rect());
  EXPECT_EQ(live, 1);
  click(g, c->rect());
  EXPECT_EQ(live, 0);
  EXPECT_EQ(calls, (std::vector<int>{4, 4}));

  int shown_set = 5;  // any non-zero value shows as checked; unchecking writes 0
  GLUI_Checkbox* c2 = new GLUI_Checkbox(g, "Toggle Moving Sun", &shown_set);
  settle(g);
  EXPECT_EQ(c2->get_int_val(), 5);
  click(g, c2->rect());
  EXPECT_EQ(shown_set, 0);
}

TEST(GluiButton, AClickCallsTheCallbackWithTheIdAndAnEmptyOneDoesNothing) {
  GLUI* g = new_panel();
  GLUI_Button* b = new GLUI_Button(g, "Reset", 0, GLUI_CB(record_call));
  GLUI_Button* quiet = new GLUI_Button(g, "Nothing", 9);
  settle(g);
  calls.clear();
  click(g, b->rect());
  EXPECT_EQ(calls, (std::vector<int>{0}));
  click(g, quiet->rect());
  EXPECT_EQ(calls, (std::vector<int>{0}));
  EXPECT_FALSE(GLUI_CB());
  EXPECT_TRUE(GLUI_CB(record_call));
  GLUI_CB()(3);
  EXPECT_EQ(calls, (std::vector<int>{0}));
}

TEST(GluiInput, PressAndReleaseBetweenTwoFramesStillClick) {
  GLUI* g = new_panel();
  GLUI_Button* b = new GLUI_Button(g, "Quit", 6, GLUI_CB(record_call));
  settle(g);
  calls.clear();
  int x = px(b->rect().center_x()), y = px(b->rect().center_y());
  // Two whole clicks arrive before the next frame.
  g->motion(x, y);
  for (int i = 0; i < 2; ++i) {
    g->mouse(glui_ws::kLeftButton, glui_ws::kDown, x, y);
    g->mouse(glui_ws::kLeftButton, glui_ws::kUp, x, y);
  }
  // Each press and release takes a toolkit frame of its own, all within the next frame shown.
  g->run_frame();
  EXPECT_EQ(calls, (std::vector<int>{6, 6}));
  EXPECT_EQ(g->pending_input(), 0);
}

// A still panel runs no frames; the first frame after a long rest sees a quick click on an arrow
// as the one step it is, not as an arrow held through the rest.
TEST(GluiInput, AClickAfterARestStepsOnce) {
  SpinnerPanel p;
  GLUI_Rect up = p.s->step_up_rect();
  p.g->motion(px(up.center_x()), px(up.center_y()));
  p.g->mouse(glui_ws::kLeftButton, glui_ws::kDown, px(up.center_x()), px(up.center_y()));
  p.g->run_frame(1.0f);  // a second since the last frame
  p.g->mouse(glui_ws::kLeftButton, glui_ws::kUp, px(up.center_x()), px(up.center_y()));
  settle(p.g);
  EXPECT_FLOAT_EQ(p.live, 5.1f);
}

namespace {

// A group that opens and closes above a box and "Quit": what lies under a given spot changes
// with every click on the group's header.
struct FloodPanel {
  GLUI* g = new_panel();
  int inner = 0, target = 0;
  GLUI_Rollout* group = new GLUI_Rollout(g, "Group", 1);
  GLUI_Checkbox* inner_box = new GLUI_Checkbox(group, "Inner", &inner);
  GLUI_Checkbox* target_box = new GLUI_Checkbox(g, "Target", &target);
  FloodPanel() {
    new GLUI_Separator(g);
    new GLUI_Button(g, "Quit", 9, GLUI_CB(record_call));
    settle(g);
    calls.clear();
  }
  // A whole click queued at the centre of r, as a fast click arrives between two frames.
  void queue_click(const GLUI_Rect& r) {
    int x = px(r.center_x()), y = px(r.center_y());
    g->motion(x, y);
    g->mouse(glui_ws::kLeftButton, glui_ws::kDown, x, y);
    g->mouse(glui_ws::kLeftButton, glui_ws::kUp, x, y);
  }
};

}  // namespace

// A flood of clicks arriving faster than frames (a hundred between two frames, as from a test
// tool or a stuck key) is worked off as it comes: one click aimed after it shows within two
// frames, and no input is left waiting.
TEST(GluiInput, AFloodIsWorkedOffWithinTwoFramesAndAClickAfterItActs) {
  FloodPanel p;
  for (int burst = 0; burst < 30; ++burst) {
    for (int i = 0; i < 100; ++i) p.queue_click(p.group->rect());
    p.g->run_frame();
  }
  ASSERT_TRUE(p.group->is_open()) << "an even number of clicks on the header";
  p.queue_click(p.target_box->rect());
  int frames = 0;
  while (p.target == 0 && frames < 1000) {
    p.g->run_frame();
    ++frames;
  }
  EXPECT_EQ(p.target, 1);
  EXPECT_LE(frames, 2) << "frames until the aimed click showed";
  EXPECT_EQ(p.g->pending_input(), 0);
  EXPECT_TRUE(calls.empty()) << "\"Quit\" was never aimed at";
}

// Clicks queued together were all aimed at the frame on screen: each acts on the control that
// was under the pointer there, though a click before it moved or hid that control; a click on
// a control hidden since acts on nothing, not on what has come to lie there.
TEST(GluiInput, AClickActsOnWhatWasUnderThePointerWhenItWasMade) {
  struct Case {
    const char* name;
    int clicks_on_header;  // queued first: each opens or closes the group
    bool then_inner;       // then a click where "Inner" was shown
    bool then_target;      // then one where "Target" was shown
    int inner, target;     // the boxes afterwards
    bool group_open;
  } cases[] = {
      {"target moved up by a closing group", 1, false, true, 0, 1, false},
      {"inner hidden by a closing group", 1, true, false, 0, 0, false},
      {"both after the group closed and opened again", 2, true, true, 1, 1, true},
      {"a burst of header clicks then both", 7, true, true, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FloodPanel p;
    GLUI_Rect header = p.group->rect(), inner = p.inner_box->rect(), target = p.target_box->rect();
    for (int i = 0; i < c.clicks_on_header; ++i) p.queue_click(header);
    if (c.then_inner) p.queue_click(inner);
    if (c.then_target) p.queue_click(target);
    settle(p.g);
    EXPECT_EQ(p.inner, c.inner);
    EXPECT_EQ(p.target, c.target);
    EXPECT_EQ(p.group->is_open(), c.group_open);
    EXPECT_TRUE(calls.empty()) << "\"Quit\" fired from clicks aimed above it";
  }
}

namespace {

// A field, a group, a wide box, and under the box "Quit" or a spinner: the program closing the
// group, or a click on its header, moves what lies under a spot between a press and its release,
// or during the press.
struct QuitPanel {
  enum Below { QUIT, FIELD, ARROW };  // under the box: "Quit", or the spinner "S" (its field, its up arrow)
  GLUI* g = new_panel();
  float time = 5, below_value = 1;
  int inner = 0, box = 0;
  GLUI_Spinner* field = new GLUI_Spinner(g, "Time", &time);
  GLUI_Rollout* group = new GLUI_Rollout(g, "Group", 1);
  GLUI_Checkbox* inner_box = new GLUI_Checkbox(group, "Inner", &inner);
  GLUI_Checkbox* box_above = new GLUI_Checkbox(g, "Toggle Wireframe, the whole width of the row", &box);
  GLUI_Spinner* below = nullptr;
  GLUI_Button* quit = nullptr;
  explicit QuitPanel(Below under) {
    field->set_float_limits(0, 24);
    if (under == QUIT) {
      new GLUI_Separator(g);
      quit = new GLUI_Button(g, "Quit", 9, GLUI_CB(record_call));
    } else {
      below = new GLUI_Spinner(g, "S", &below_value);
      below->set_float_limits(0, 24);
    }
    settle(g);
    calls.clear();
  }
  // What lies under the box: where the press is aimed at, and what must not take it.
  GLUI_Rect target(Below under) const {
    return under == QUIT ? quit->rect() : under == FIELD ? below->rect() : below->step_up_rect();
  }
};

bool contains(const GLUI_Rect& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

}  // namespace

// A click acts only on a control both its press and its release were made on, each in the
// layout on screen when it was made, and a press only on what it was made on: not when the
// group above closes under a held press, nor when a click queued before the press closes the
// group; but it does when the pointer follows the button there. (A field's note moves
// no row: ANoteMovesNoRow... and APressOnAFieldsNote... below.)
TEST(GluiInput, AClickActsOnlyOnAPressAndAReleaseBothMadeOnIt) {
  using Below = QuitPanel::Below;
  struct Case {
    const char* name;
    Below below;
    bool quick;   // press and release queued together
    bool close;   // the program closes the group while the press is held
    bool follow;  // ... and the pointer follows "Quit" there before the release
    bool behind;  // the press queued behind a click on the group's header, which closes it
    std::vector<int> calls;
  } cases[] = {
      {"a press on Quit, the group closes, released where Quit was", Below::QUIT, false, true, false, false, {}},
      {"a press on Quit, the group closes, released on Quit", Below::QUIT, false, true, true, false, {9}},
      {"a press on Quit behind a click that closes the group, released where Quit was", Below::QUIT, false,
       false, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuitPanel p(c.below);
    GLUI_Rect target = p.target(c.below);
    int x = px(target.center_x()), y = px(target.center_y());
    if (c.quick) {
      click(p.g, x, y);
    } else if (c.behind) {
      const GLUI_Rect header = p.group->rect();
      p.g->motion(px(header.center_x()), px(header.center_y()));
      p.g->mouse(glui_ws::kLeftButton, glui_ws::kDown, px(header.center_x()), px(header.center_y()));
      p.g->mouse(glui_ws::kLeftButton, glui_ws::kUp, px(header.center_x()), px(header.center_y()));
      p.g->motion(x, y);
      p.g->mouse(glui_ws::kLeftButton, glui_ws::kDown, x, y);
      settle(p.g);
      ASSERT_FALSE(p.group->is_open());
      ASSERT_FALSE(contains(p.quit->rect(), x, y)) << "Quit has gone from under the held press";
      release(p.g, x, y);
    } else {
      move_to(p.g, x, y);
      press(p.g, x, y);
      if (c.close) {
        p.group->close();
        settle(p.g);
        if (c.follow) {
          x = px(p.quit->rect().center_x());
          y = px(p.quit->rect().center_y());
          move_to(p.g, x, y);
        }
      }
      release(p.g, x, y);
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(p.box, 0) << "released where the box no longer is";
    if (p.below) {
      EXPECT_FALSE(p.below->is_typing()) << "the field under the box was opened";
      EXPECT_FLOAT_EQ(p.below_value, 1) << "the arrow under the box stepped";
    }
  }
}

namespace {

// Every control's rectangles, to tell whether anything moved.
std::vector<GLUI_Rect> rows_of(const GLUI* g) {
  std::vector<GLUI_Rect> rows;
  for (const GLUI_Control* c : g->controls()) {
    rows.push_back(c->rect());
    rows.push_back(c->label_rect());
    if (c->kind() == GLUI_KIND_SPINNER) {
      rows.push_back(static_cast<const GLUI_Spinner*>(c)->step_down_rect());
      rows.push_back(static_cast<const GLUI_Spinner*>(c)->step_up_rect());
    }
  }
  return rows;
}

bool same_rows(const std::vector<GLUI_Rect>& a, const std::vector<GLUI_Rect>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x0 != b[i].x0 || a[i].y0 != b[i].y0 || a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1) return false;
  return true;
}

}  // namespace

// A field's note moves no row: it comes and goes over the panel, and never over the row the
// pointer is on. So a press on the box below that ends the typing of a number past the field's
// limit, bringing the note that says so, toggles the box, quick or slow, and the rows stay
// where they were while the note shows and after it has gone.
TEST(GluiInput, ANoteMovesNoRowAndThePressThatBringsItClicksWhatItWasMadeOn) {
  for (bool quick : {true, false}) {
    SCOPED_TRACE(quick ? "quick" : "slow");
    QuitPanel p(QuitPanel::Below::QUIT);
    const std::vector<GLUI_Rect> before = rows_of(p.g);
    type_into(p.g, p.field, "99");
    const GLUI_Rect box = p.box_above->rect();
    const int x = px(box.center_x()), y = px(box.center_y());
    if (quick) {
      click(p.g, x, y);
    } else {
      move_to(p.g, x, y);
      press(p.g, x, y);
      EXPECT_TRUE(same_rows(rows_of(p.g), before)) << "a row moved while the press is held";
      wait_frames(p.g, 10);
      release(p.g, x, y);
    }
    EXPECT_FALSE(p.field->is_typing()) << "the press applies the typing";
    EXPECT_FLOAT_EQ(p.time, 24);
    EXPECT_STREQ(p.field->note(), "24 is the most");
    EXPECT_FALSE(p.field->note_rect().empty());
    EXPECT_FALSE(p.field->note_rect().contains(static_cast<float>(x), static_cast<float>(y)))
        << "the note came over the pointer";
    EXPECT_TRUE(same_rows(rows_of(p.g), before)) << "the note moved a row";
    EXPECT_EQ(p.box, 1) << "the click on the box was lost";
    EXPECT_EQ(p.inner, 0);
    EXPECT_EQ(calls, std::vector<int>{});
    wait_frames(p.g, 300);
    ASSERT_STREQ(p.field->note(), "") << "the note stays";
    EXPECT_TRUE(same_rows(rows_of(p.g), before)) << "the note's going moved a row";
  }
  // The row right under the field is the one clicked (the group's header, the group closed):
  // the note goes over the field's row instead, or under the pointer's, and the click opens it.
  for (bool quick : {true, false}) {
    SCOPED_TRACE(quick ? "quick, on the row under the field" : "slow, on the row under the field");
    QuitPanel p(QuitPanel::Below::QUIT);
    p.group->close();
    settle(p.g);
    type_into(p.g, p.field, "99");
    const GLUI_Rect header = p.group->rect();
    ASSERT_LT(header.y0 - p.field->rect().y1, header.height()) << "the header is not the row under the field";
    // Under the labels column, where a note starts.
    const int x = px(p.field->label_rect().x0 + 40), y = px(header.center_y());
    ASSERT_TRUE(header.contains(static_cast<float>(x), static_cast<float>(y)));
    if (quick) {
      click(p.g, x, y);
    } else {
      move_to(p.g, x, y);
      press(p.g, x, y);
      release(p.g, x, y);
    }
    EXPECT_STREQ(p.field->note(), "24 is the most");
    EXPECT_FALSE(p.field->note_rect().contains(static_cast<float>(x), static_cast<float>(y)))
        << "the note came over the pointer";
    EXPECT_TRUE(p.group->is_open()) << "the click on the header was lost";
  }
}

// A control that comes under a resting pointer as the program changes the layout, between a
// press made on another control and the frame that takes the press, does not act on it: its
// press was not made on it. Each kind that acts on a click: a button, a box, a rollout's header
// and a spinner's field (which a click opens for typing); the click quick or slow.
TEST(GluiInput, AControlThatCameUnderAPressMadeOnAnotherDoesNotAct) {
  enum Kind { BUTTON, BOX, HEADER, FIELD };
  for (Kind kind : {BUTTON, BOX, HEADER, FIELD}) {
    for (bool quick : {true, false}) {
      SCOPED_TRACE(std::to_string(kind) + (quick ? " quick" : " slow"));
      calls.clear();
      GLUI* g = new_panel();
      int inner = 0, box = 0, target_box = 0;
      float field_value = 2;
      GLUI_Rollout* group = new GLUI_Rollout(g, "Group", 1);
      new GLUI_Checkbox(group, "Inner", &inner);
      new GLUI_Checkbox(g, "A box as wide as the row, for the press", &box);
      GLUI_Control* target = nullptr;
      if (kind == BUTTON) target = new GLUI_Button(g, "Quit", 9, GLUI_CB(record_call));
      if (kind == BOX) target = new GLUI_Checkbox(g, "Target box", &target_box);
      if (kind == HEADER) {
        target = new GLUI_Rollout(g, "Target group", 0);
        new GLUI_Separator(static_cast<GLUI_Rollout*>(target));
      }
      if (kind == FIELD) target = new GLUI_Spinner(g, "Target field", &field_value);
      new GLUI_Button(g, "Last");
      settle(g);
      // Where the target comes once the group is closed.
      group->close();
      settle(g);
      const GLUI_Rect after = target->rect();
      group->open();
      settle(g);
      const GLUI_Rect on_box = find_control(g, "A box as wide as the row, for the press", "")->rect();
      const float y0 = std::max(on_box.y0, after.y0), y1 = std::min(on_box.y1, after.y1);
      ASSERT_GT(y1 - y0, 2) << "the target does not come under the box";
      const int x = px(std::max(on_box.x0, after.x0) + 4), y = px((y0 + y1) / 2);
      ASSERT_TRUE(after.contains(x, y));
      move_to(g, x, y);
      group->close();  // the program's change, not yet shown
      g->mouse(glui_ws::kLeftButton, glui_ws::kDown, x, y);
      if (quick) g->mouse(glui_ws::kLeftButton, glui_ws::kUp, x, y);
      settle(g);
      if (!quick) release(g, x, y);
      EXPECT_EQ(calls, std::vector<int>{}) << "the button acted";
      EXPECT_EQ(target_box, 0) << "the box acted";
      if (kind == HEADER) {
        EXPECT_FALSE(static_cast<GLUI_Rollout*>(target)->is_open()) << "the header acted";
      }
      if (kind == FIELD) {
        EXPECT_FALSE(static_cast<GLUI_Spinner*>(target)->is_typing()) << "the field opened";
      }
    }
  }
}

// The panel's note coming over a held press (the program's news at the panel's foot, over
// "Quit") takes the release: the button does not act. A move made over a field's note that goes
// before the move is taken lands on no control.
TEST(GluiInput, ANoteThatCameUnderAPressOrAMoveTakesIt) {
  {
    QuitPanel p(QuitPanel::Below::QUIT);
    const GLUI_Rect quit = p.quit->rect();
    const int x = px(quit.center_x()), y = px(quit.center_y());
    move_to(p.g, x, y);
    press(p.g, x, y);
    p.g->show_note("Scene saved: teaparty-20270102-030644.scene", 60);
    settle(p.g);
    ASSERT_TRUE(p.g->note_rect().contains(static_cast<float>(x), static_cast<float>(y)));
    release(p.g, x, y);
    EXPECT_EQ(calls, std::vector<int>{}) << "Quit acted through the note";
    p.g->show_note("", 0);
    settle(p.g);
  }
  {
    QuitPanel p(QuitPanel::Below::QUIT);
    move_to(p.g, 1, 1);
    type_into(p.g, p.field, "abc\r");
    const GLUI_Rect note = p.field->note_rect(), header = p.group->rect();
    const float x = std::max(note.x0, header.x0) + 3;
    const float y = (std::max(note.y0, header.y0) + std::min(note.y1, header.y1)) / 2;
    ASSERT_TRUE(note.contains(x, y) && header.contains(x, y)) << "the note does not lie over the group's header";
    // Escape cancels the typing (the note goes) before the move is taken.
    p.g->keyboard('\x1b');
    p.g->motion(px(x), px(y));
    settle(p.g);
    ASSERT_STREQ(p.field->note(), "");
    EXPECT_EQ(p.g->hovered(), nullptr) << "a move made on the note reached a control";
  }
}

// A note over the rows is no way through to them: the pointer on it is on no control, and a
// press on it puts it away and reaches nothing under it (a refused field's note: the press ends
// the typing, applying what was mended); a second press there reaches what it shows now.
TEST(GluiInput, APressOnAFieldsNotePutsItAwayAndReachesNothingUnderIt) {
  for (bool refused : {false, true}) {
    for (bool quick : {true, false}) {
      SCOPED_TRACE(std::string(refused ? "refused" : "clamped") + (quick ? ", quick" : ", slow"));
      QuitPanel p(QuitPanel::Below::QUIT);
      move_to(p.g, 1, 1);  // off the rows: the note may come under the pointer's row
      if (refused) {
        type_into(p.g, p.field, "abc\r");
        type(p.g, "7");
        ASSERT_TRUE(p.field->is_refused());
      } else {
        type_into(p.g, p.field, "99\r");
        move_to(p.g, 1, 1);
        ASSERT_STREQ(p.field->note(), "24 is the most");
      }
      const GLUI_Rect note = p.field->note_rect();
      ASSERT_FALSE(note.empty());
      // The spot of the note over a control, for the press.
      const GLUI_Control* under = nullptr;
      float x = 0, y = 0;
      for (const GLUI_Control* c : p.g->controls()) {
        const GLUI_Rect r = c->rect();
        if (c == p.field || r.empty()) continue;
        const float x0 = std::max(r.x0, note.x0), x1 = std::min(r.x1, note.x1);
        const float y0 = std::max(r.y0, note.y0), y1 = std::min(r.y1, note.y1);
        if (x1 - x0 >= 2 && y1 - y0 >= 2) {
          under = c, x = (x0 + x1) / 2, y = (y0 + y1) / 2;
          break;
        }
      }
      ASSERT_NE(under, nullptr) << "the note lies over no control";
      move_to(p.g, x, y);
      EXPECT_EQ(p.g->hovered(), nullptr) << "the pointer on the note is on " << under->get_name();
      if (quick) {
        click(p.g, x, y);
      } else {
        press(p.g, x, y);
        wait_frames(p.g, 10);
        release(p.g, x, y);
      }
      EXPECT_STREQ(p.field->note(), "") << "the press left the note";
      EXPECT_FALSE(p.field->is_typing());
      EXPECT_FLOAT_EQ(p.time, refused ? 7 : 24);
      EXPECT_TRUE(p.group->is_open()) << "the press reached the group's header";
      EXPECT_EQ(p.inner, 0) << "the press reached the box in the group";
      EXPECT_EQ(p.box, 0) << "the press reached the box";
      EXPECT_EQ(calls, std::vector<int>{});
      // The note gone, the same spot is the control's again.
      click(p.g, x, y);
      EXPECT_TRUE(!p.group->is_open() || p.inner == 1 || p.box == 1 || !calls.empty())
          << "a click on " << under->get_name() << " after the note went did nothing";
    }
  }
}

// However much arrives between two frames, what waits stays bounded; the releases of presses
// taken still come, so no button is left held and the next click works.
TEST(GluiInput, QueuedInputIsBoundedAndNoButtonStaysHeld) {
  FloodPanel p;
  for (int i = 0; i < 100000; ++i) p.queue_click(p.inner_box->rect());
  for (int i = 0; i < 20000; ++i) p.g->keyboard('x');
  EXPECT_LE(p.g->pending_input(), GLUI::kMaxQueuedInput + 6);
  settle(p.g);
  EXPECT_EQ(p.g->pending_input(), 0);
  int before = p.target;
  click(p.g, p.target_box->rect());
  EXPECT_EQ(p.target, 1 - before) << "a click after the flood";
}

// ---------------------------------------------------------------------------------------------
// Tooltips
// ---------------------------------------------------------------------------------------------

// The pointer resting on any part of a row (its label too) shows the row's tooltip after about
// half a second; moving away or pressing hides it; controls without one show none.
TEST(GluiTooltip, ShowsAfterThePointerRestsOnARowAndGoesWithAPressOrTheMove) {
  GLUI* g = new_panel();
  float t = 5, w = 1;
  GLUI_Spinner* time = new GLUI_Spinner(g, "Time", &t);
  GLUI_Spinner* plain = new GLUI_Spinner(g, "Plain", &w);
  GLUI_Button* quit = new GLUI_Button(g, "Quit");
  EXPECT_TRUE(g->set_tooltip("", "Time", "Time: hour of the scene's day, 0 to 24 h"));
  EXPECT_TRUE(g->set_tooltip("", "Quit", "Quit: ends the program"));
  EXPECT_FALSE(g->set_tooltip("Nowhere", "Time", "x")) << "the parent must match too";
  settle(g);
  const std::string time_tip = time->tooltip();

  struct Case {
    const char* what;
    float x, y;  // where the pointer rests
    const char* tip;
  } cases[] = {
      {"on the label", time->rect().x0 - 20, time->rect().center_y(), time->tooltip()},
      {"on the field", time->rect().center_x(), time->rect().center_y(), time->tooltip()},
      {"on a button", quit->rect().center_x(), quit->rect().center_y(), quit->tooltip()},
      {"on a row without one", plain->rect().center_x(), plain->rect().center_y(), ""},
  };
  for (const Case& c : cases) {
    move_to(g, 1, g->height() - 1.0f);  // a corner of the window, on no row
    wait_frames(g, 2);
    move_to(g, c.x, c.y);
    wait_frames(g, 15);  // a quarter second
    EXPECT_STREQ(g->shown_tooltip(), "") << c.what << ": too early";
    wait_frames(g, 30);  // three quarters
    EXPECT_STREQ(g->shown_tooltip(), c.tip) << c.what;
  }
  move_to(g, time->rect().center_x(), time->rect().center_y());
  wait_frames(g, 40);
  ASSERT_EQ(g->shown_tooltip(), time_tip);
  g->mouse(glui_ws::kLeftButton, glui_ws::kDown, px(time->rect().center_x()), px(time->rect().center_y()));
  g->run_frame();
  EXPECT_STREQ(g->shown_tooltip(), "") << "a press hides it";
  release(g, time->rect().center_x(), time->rect().center_y());
  type(g, "\x1b");
  g->mouse_left();
  wait_frames(g, 40);
  EXPECT_STREQ(g->shown_tooltip(), "") << "the pointer left the window";
}

// No tooltip covers what is being worked on: none while a field is typed into, wherever the
// pointer rests, and none after a click (on a header that opens its group, a box, a field) until
// the pointer goes on to another control, where one shows as ever.
TEST(GluiTooltip, NoneWhileTypingAndNoneAfterAClickUntilThePointerMovesOn) {
  GLUI* g = new_panel();
  GLUI_Rollout* group = new GLUI_Rollout(g, "View Controls", 0);
  float zoom = 0, time = 5;
  int wire = 0;
  GLUI_Spinner* inner = new GLUI_Spinner(group, "Zoom", &zoom);
  GLUI_Spinner* t = new GLUI_Spinner(g, "Time", &time);
  GLUI_Checkbox* box = new GLUI_Checkbox(g, "Toggle Wireframe", &wire);
  GLUI_Button* quit = new GLUI_Button(g, "Quit");
  for (GLUI_Control* c : g->controls()) c->set_tooltip((std::string(c->get_name()) + ": help").c_str());
  settle(g);
  auto rest_on = [&](const GLUI_Rect& r) {
    move_to(g, -1, -1);
    move_to(g, r.center_x(), r.center_y());
    wait_frames(g, 60);
  };

  // Typing into "Time": resting on its own row, on a row below, on a header.
  type_into(g, t, "7");
  for (const GLUI_Control* c : {static_cast<const GLUI_Control*>(t), static_cast<const GLUI_Control*>(box),
                                static_cast<const GLUI_Control*>(quit), static_cast<const GLUI_Control*>(group)}) {
    rest_on(c->rect());
    EXPECT_STREQ(g->shown_tooltip(), "") << "a tooltip of " << c->get_name() << " while typing";
  }
  type(g, "\r");
  ASSERT_FLOAT_EQ(time, 7);
  EXPECT_STREQ(g->shown_tooltip(), "") << "a tooltip right after Enter";

  struct Case {
    const char* what;
    GLUI_Control* clicked;
    GLUI_Control* next;  // the control the pointer goes on to
  } cases[] = {
      {"the header, which opens the group", group, inner},
      {"the box", box, quit},
      {"the header, which closes the group", group, t},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rest_on(c.clicked->rect());
    ASSERT_STREQ(g->shown_tooltip(), c.clicked->tooltip()) << "resting shows it";
    click(g, c.clicked->rect());
    wait_frames(g, 60);
    EXPECT_STREQ(g->shown_tooltip(), "") << "a tooltip after the click";
    move_to(g, c.clicked->rect().center_x() + 3, c.clicked->rect().center_y());
    wait_frames(g, 60);
    EXPECT_STREQ(g->shown_tooltip(), "") << "a move on the same control brings it back";
    rest_on(c.next->rect());
    EXPECT_STREQ(g->shown_tooltip(), c.next->tooltip()) << "on to another control";
  }
  move_to(g, -1, -1);
  settle(g);
}

// ---------------------------------------------------------------------------------------------
// Rollouts and the panel's size
// ---------------------------------------------------------------------------------------------

TEST(GluiRollout, OpeningAndClosingChangesTheContentHeightAndTheWindowFollows) {
  GLUI* g = new_panel();
  GLUI_Rollout* outer = new GLUI_Rollout(g, "Environment", 1);
  GLUI_Rollout* inner = new GLUI_Rollout(outer, "Park", 0);
  float h = 0.5f;
  GLUI_Spinner* s = new GLUI_Spinner(inner, "Ground Height", &h);
  new GLUI_Button(g, "Quit");
  settle(g);
  int closed = g->content_height();
  EXPECT_EQ(g->height(), closed) << "the panel is as tall as its contents";
  EXPECT_TRUE(s->rect().empty()) << "hidden in a closed rollout";
  EXPECT_FALSE(s->is_shown());

  click(g, inner->rect());
  EXPECT_TRUE(inner->is_open());
  int open = g->content_height();
  EXPECT_GT(open, closed);
  EXPECT_EQ(g->height(), open);
  ASSERT_FALSE(s->rect().empty());
  EXPECT_GT(inner->rect().x0, outer->rect().x0) << "a nested rollout is indented";

  click(g, outer->rect());
  EXPECT_FALSE(outer->is_open());
  EXPECT_LT(g->content_height(), closed);
  EXPECT_EQ(g->height(), g->content_height());
  EXPECT_TRUE(inner->rect().empty());
  EXPECT_TRUE(inner->is_open()) << "an inner rollout keeps its state while hidden";
}

// Each open rollout's rows lie on a band of its own from under its header, a nested band inset
// within its parent's on the left, the right and below; the labels of one group share a column
// and so do its values; at twice the density alike.
TEST(GluiRollout, OpenGroupsAreFramedNestedFramesInsetAndRowsAligned) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    GLUI* g = GLUI_Master.create_headless_glui("bands", 300, 200, scale);
    static float v[6], pad[2];
    static int box;
    GLUI_Rollout* outer = new GLUI_Rollout(g, "Environment", 1);
    GLUI_Rollout* inner = new GLUI_Rollout(outer, "Park", 1);
    GLUI_Rollout* closed = new GLUI_Rollout(outer, "Tea party", 0);
    new GLUI_Spinner(closed, "Teapot Size", &v[5]);
    new GLUI_Spinner(inner, "Ground Height", &v[0]);
    new GLUI_Translation(inner, "Tree X", GLUI_TRANSLATION_X, &pad[0]);
    new GLUI_Spinner(inner, "Trunk Width", &v[1]);
    new GLUI_Spinner(outer, "Sun Speed", &v[2]);
    new GLUI_Spinner(outer, "Time", &v[3]);
    new GLUI_Checkbox(outer, "Toggle Moving Sun", &box);
    new GLUI_Checkbox(g, "Toggle Wireframe", &box);
    settle(g);
    auto inside = [](const GLUI_Rect& in, const GLUI_Rect& out, float margin) {
      return in.x0 >= out.x0 + margin && in.x1 <= out.x1 - margin && in.y0 >= out.y0 &&
             in.y1 <= out.y1 - margin;
    };
    GLUI_Rect ob = outer->band_rect(), ib = inner->band_rect();
    ASSERT_FALSE(ob.empty());
    ASSERT_FALSE(ib.empty());
    EXPECT_TRUE(closed->band_rect().empty()) << "a closed group has no band";
    EXPECT_EQ(ob.y0, outer->rect().y1) << "the band starts under its header";
    EXPECT_TRUE(inside(ib, ob, 1)) << "a nested band is inset on every side but the top";
    EXPECT_TRUE(inside(closed->rect(), ob, 1)) << "a nested header too";
    for (GLUI_Control* c : g->controls()) {
      if (!c->is_shown() || !c->parent_control()) continue;
      auto* parent = static_cast<GLUI_Rollout*>(c->parent_control());
      EXPECT_TRUE(inside(c->rect(), parent->band_rect(), 1)) << c->get_name() << " in its group";
      if (!c->label_rect().empty()) {
        EXPECT_TRUE(inside(c->label_rect(), parent->band_rect(), 1)) << c->get_name() << "'s label";
      }
    }
    GLUI_Control* wire = find_control(g, "Toggle Wireframe", "");
    EXPECT_GE(wire->rect().y0, ob.y1) << "a control after the group lies below its band";
    for (const char* group : {"Park", "Environment"}) {
      std::vector<GLUI_Control*> rows;
      for (GLUI_Control* c : g->controls())
        if (c->kind() == GLUI_KIND_SPINNER && c->is_shown() && c->parent_control()->get_name() == std::string(group))
          rows.push_back(c);
      ASSERT_GE(rows.size(), 2u);
      for (GLUI_Control* c : rows) {
        EXPECT_EQ(c->label_rect().x0, rows[0]->label_rect().x0) << c->get_name();
        EXPECT_EQ(c->rect().x0, rows[0]->rect().x0) << c->get_name();
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The layout written for end-to-end scripts
// ---------------------------------------------------------------------------------------------

namespace {

// The layout's lines, each split at '|'.
std::vector<std::vector<std::string>> layout_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    std::vector<std::string> fields;
    size_t from = 0, bar;
    while ((bar = line.find('|', from)) != std::string::npos) {
      fields.push_back(line.substr(from, bar - from));
      from = bar + 1;
    }
    fields.push_back(line.substr(from));
    rows.push_back(fields);
    start = end + 1;
  }
  return rows;
}

// The fields of the line for the control labelled label, or none.
std::vector<std::string> layout_row(const GLUI* g, const std::string& label) {
  for (const auto& row : layout_rows(glui_layout_text(*g)))
    if (row.size() > 2 && row[2] == label) return row;
  return {};
}

// The centre of a layout rectangle ("x0 y0 x1 y1").
void rect_centre(const std::string& rect, float* x, float* y) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_EQ(std::sscanf(rect.c_str(), "%d %d %d %d", &x0, &y0, &x1, &y1), 4) << rect;
  *x = (x0 + x1) * 0.5f;
  *y = (y0 + y1) * 0.5f;
}

}  // namespace

// A script that knows only the layout's lines can find every shown control, click a spinner's
// arrows and its field where input lands, and read back what each control shows; hidden
// controls have no line, and the file holds the same text as the panel's last frame drew.
TEST(GluiLayout, ScriptsFindAndReadEveryShownControlFromTheLines) {
  char file[] = "/tmp/glui-layout-XXXXXX";
  int fd = mkstemp(file);
  ASSERT_GE(fd, 0);
  close(fd);
  GLUI* g = new_panel();
  setenv("GLUI_LAYOUT_FILE", file, 1);  // as an end-to-end test starts the program
  GLUI_LayoutReport::attach_if_asked(g);
  unsetenv("GLUI_LAYOUT_FILE");
  GLUI_Rollout* environment = new GLUI_Rollout(g, "Environment", 1);
  float time = 5, ground = 0.5f, *rotate = lasting_matrix();
  new GLUI_Spinner(environment, "Time", &time);
  static_cast<GLUI_Spinner*>(find_control(g, "Time", "Environment"))->set_float_limits(0, 24);
  GLUI_Rollout* park = new GLUI_Rollout(environment, "Park", 0);
  new GLUI_Spinner(park, "Ground Height", &ground);
  (new GLUI_Rotation(g, "Rotate", rotate))->set_spin(1);
  int wire = 0;
  new GLUI_Checkbox(g, "Toggle Wireframe", &wire);
  new GLUI_Separator(g);
  new GLUI_Button(g, "Quit");
  settle(g);

  struct Row {
    const char* kind;
    const char* parent;
    const char* label;
    const char* shown;
    const char* state;
    const char* limits;
  } expected[] = {
      {"rollout", "", "Environment", "", "1", "-"},
      {"spinner", "Environment", "Time", "5.000", "-", "0 24"},
      {"rollout", "Environment", "Park", "", "0", "-"},
      {"rotation", "", "Rotate", "1.000 0.000 0.000 0.000 1.000 0.000 0.000 0.000 1.000", "0", "-"},
      {"checkbox", "", "Toggle Wireframe", "0", "-", "-"},
      {"separator", "", "", "", "-", "-"},
      {"button", "", "Quit", "", "-", "-"},
  };
  auto rows = layout_rows(glui_layout_text(*g));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"pointer", "-", "", "-", "arrow", "-", "-", "-", "-"}))
      << "the pointer is over no row";
  rows.pop_back();
  ASSERT_EQ(rows.size(), sizeof expected / sizeof expected[0]) << glui_layout_text(*g);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& e = expected[i];
    ASSERT_EQ(rows[i].size(), 9u) << glui_layout_text(*g);
    EXPECT_EQ(rows[i][0], e.kind) << "line " << i;
    EXPECT_EQ(rows[i][1], e.parent) << "line " << i;
    EXPECT_EQ(rows[i][2], e.label) << "line " << i;
    EXPECT_NE(rows[i][3], "-") << e.label << " has a place";
    EXPECT_EQ(rows[i][4], e.shown) << e.label;
    EXPECT_EQ(rows[i][5], e.state) << e.label;
    bool spinner = std::string(e.kind) == "spinner";
    EXPECT_EQ(rows[i][6] != "-", spinner) << e.label << ": arrows only on a spinner";
    EXPECT_EQ(rows[i][7] != "-", spinner) << e.label;
    EXPECT_EQ(rows[i][8], e.limits) << e.label;
  }

  // The arrows and the field, clicked where the lines put them.
  float x, y;
  rect_centre(layout_row(g, "Time")[7], &x, &y);
  click(g, x, y);
  EXPECT_FLOAT_EQ(time, 5.1f) << "the up arrow";
  EXPECT_EQ(layout_row(g, "Time")[4], "5.100");
  rect_centre(layout_row(g, "Time")[6], &x, &y);
  click(g, x, y);
  click(g, x, y);
  EXPECT_FLOAT_EQ(time, 4.9f) << "the down arrow";
  rect_centre(layout_row(g, "Time")[3], &x, &y);
  click(g, x, y);
  type(g, "30\r");
  EXPECT_EQ(layout_row(g, "Time")[4], "24.000") << "typed into the field, clamped";

  // A rollout opened from its line shows its children's lines.
  EXPECT_TRUE(layout_row(g, "Ground Height").empty()) << "hidden in a closed rollout";
  rect_centre(layout_row(g, "Park")[3], &x, &y);
  click(g, x, y);
  EXPECT_EQ(layout_row(g, "Park")[5], "1");
  ASSERT_FALSE(layout_row(g, "Ground Height").empty());
  EXPECT_EQ(layout_row(g, "Ground Height")[8], "-") << "a spinner without limits";

  // The ball flung from its line spins and shows its turn; a click stops it.
  rect_centre(layout_row(g, "Rotate")[3], &x, &y);
  drag(g, x, y, 20, 0);
  EXPECT_EQ(layout_row(g, "Rotate")[5], "1") << "released while moving: spinning";
  EXPECT_NE(layout_row(g, "Rotate")[4], expected[3].shown) << "turned";
  click(g, x, y);
  EXPECT_EQ(layout_row(g, "Rotate")[5], "0");

  std::FILE* f = std::fopen(file, "r");
  ASSERT_NE(f, nullptr);
  std::string written;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) written.append(buf, n);
  std::fclose(f);
  std::remove(file);
  EXPECT_EQ(written, glui_layout_text(*g)) << "the file holds the last frame's lines";

  // Beside it, how many frames the panel has shown.
  std::string frames_file = std::string(file) + ".frames";
  f = std::fopen(frames_file.c_str(), "r");
  ASSERT_NE(f, nullptr);
  int frames = -1;
  EXPECT_EQ(std::fscanf(f, "%d", &frames), 1);
  std::fclose(f);
  std::remove(frames_file.c_str());
  EXPECT_EQ(frames, g->frame_count());
}

// While the pointer rests on a row the layout names that row and the pointer's shape, then the
// tooltip and where it is; a refused typing adds its note after the spinner's line.
TEST(GluiLayout, ThePointerItsTooltipAndNotesHaveLinesOfTheirOwn) {
  GLUI* g = new_panel();
  GLUI_Rollout* environment = new GLUI_Rollout(g, "Environment", 1);
  float time = 5;
  GLUI_Spinner* s = new GLUI_Spinner(environment, "Time", &time);
  new GLUI_Button(g, "Quit");
  g->set_tooltip("Environment", "Time", "Time: hour of the day|0 to 24");
  settle(g);
  auto last = [&] { return layout_rows(glui_layout_text(*g)).back(); };
  move_to(g, s->rect().center_x(), s->rect().center_y());
  EXPECT_EQ(last(), (std::vector<std::string>{"pointer", "Environment>Time", "", "-", "left-right",
                                               "-", "-", "-", "-"}));
  wait_frames(g, 40);
  auto tip = last();
  ASSERT_EQ(tip.size(), 9u);
  EXPECT_EQ(tip[0], "tooltip");
  EXPECT_EQ(tip[1], "Environment>Time");
  EXPECT_EQ(tip[4], "Time: hour of the day 0 to 24") << "one line, no field separator";
  float x, y;
  rect_centre(tip[3], &x, &y);
  EXPECT_TRUE(x > 0 && y > 0) << tip[3];

  type_into(g, s, "abc\t");
  auto rows = layout_rows(glui_layout_text(*g));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1][2], "Time");
  EXPECT_EQ(rows[2][0], "note");
  EXPECT_EQ(rows[2][1], "Environment>Time");
  EXPECT_EQ(rows[2][4], "not a number; Esc cancels");
}

// Notes beside a field and tooltips beside the row under the pointer, at every edge of the panel
// and on a screen of twice the density: each is whole inside the window, a note hides nothing of
// its own row, and a tooltip hides neither the row under the pointer nor the panel's note at its
// foot.
TEST(GluiNotes, NotesAndTooltipsShowWholeInsideThePanelHidingNothingInUse) {
  enum What { REFUSED, FULL, TOOLTIP };
  struct Case {
    const char* name;
    float scale;
    What what;
    const char* control;   // where the note is, or the pointer rests
    bool right_end;        // the pointer on the row's right end (its up arrow)
    bool foot_note;        // the panel's note shows at its foot meanwhile (tooltips)
  } cases[] = {
      {"refused, first row", 1, REFUSED, "First", false, false},
      {"refused, last spinner", 1, REFUSED, "Last", false, false},
      {"refused at 192 dpi", 2, REFUSED, "Last", false, false},
      {"full field", 1, FULL, "First", false, false},
      {"full field at 192 dpi", 2, FULL, "Last", false, false},
      {"tooltip, first row", 1, TOOLTIP, "First", false, false},
      {"tooltip, right end of the first row", 1, TOOLTIP, "First", true, false},
      {"tooltip, the bottom row", 1, TOOLTIP, "Quit", false, false},
      {"tooltip at 192 dpi, right end", 2, TOOLTIP, "Last", true, false},
      {"tooltip above the panel's note", 1, TOOLTIP, "Sixth", false, true},
      {"tooltip above the panel's note at 192 dpi", 2, TOOLTIP, "Sixth", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GLUI* g = GLUI_Master.create_headless_glui("edges", 300, 200, c.scale);
    static float v[7];
    // Labels as long as the panel's own, so the window is as wide as the real one.
    const char* names[7] = {"First", "Teaspoon height", "Light Off Time", "Middle", "Lamp Height",
                            "Sixth", "Last"};
    for (int i = 0; i < 7; ++i) new GLUI_Spinner(g, names[i], &v[i]);
    new GLUI_Button(g, "Quit");
    // As long as the panel's longest: three lines in a panel this wide.
    const char* tip =
        "Zoom: scales the Perspective view about the scene's centre, -5 to 5: 1 + Z times above 0 "
        "(6 times at 5), 1 + Z/5 below (a point at -5); 0 leaves it as it is";
    for (GLUI_Control* k : g->controls()) k->set_tooltip(tip);
    settle(g);
    GLUI_Control* target = find_control(g, c.control, "");
    ASSERT_NE(target, nullptr);
    auto* target_spinner = target->kind() == GLUI_KIND_SPINNER ? static_cast<GLUI_Spinner*>(target) : nullptr;
    GLUI_Spinner* typed = nullptr;
    if (c.what == REFUSED) {
      typed = target_spinner;
      type_into(g, typed, "abc\r");
    } else if (c.what == FULL) {
      typed = target_spinner;
      type_into(g, typed, std::string(70, '1').c_str());
    }
    if (c.foot_note) {
      g->show_note("Scene saved: teaparty-20270102-030644.scene", 60);
      settle(g);
      ASSERT_FALSE(g->note_rect().contains(target->rect().center_x(), target->rect().center_y()))
          << "the note lies over the row";
    }
    ASSERT_TRUE(typed == nullptr || typed->note()[0]) << "a note shows";

    std::vector<GLUI_Rect> keep;  // what must stay visible
    GLUI_Rect box;
    if (c.what == TOOLTIP) {
      GLUI_Rect at = target->rect();
      if (c.right_end && target_spinner) at = target_spinner->step_up_rect();
      float x = c.right_end ? at.x1 - 1 : at.center_x();
      move_to(g, x, at.center_y());
      wait_frames(g, 40);
      ASSERT_STREQ(g->shown_tooltip(), tip);
      box = g->tooltip_rect();
      keep.push_back(target->rect());
      if (!target->label_rect().empty()) keep.push_back(target->label_rect());
      if (target_spinner) {
        keep.push_back(target_spinner->step_down_rect());
        keep.push_back(target_spinner->step_up_rect());
      }
      keep.push_back(g->note_rect());
    } else {
      EXPECT_STREQ(typed->note(), c.what == REFUSED ? "not a number; Esc cancels"
                                                    : "the field is full: 63 characters at most");
      box = typed->note_rect();
      // Over the rows beside its own (which never move for it), never over its own row.
      keep = {typed->rect(), typed->label_rect(), typed->step_down_rect(), typed->step_up_rect()};
    }
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.x0, 0);
    EXPECT_GE(box.y0, 0);
    EXPECT_LE(box.x1, g->width()) << "the window is " << g->width() << " wide";
    EXPECT_LE(box.y1, g->height()) << "the window is " << g->height() << " tall";
    for (const GLUI_Rect& k : keep) {
      bool hidden = !k.empty() && box.x0 < k.x1 && k.x0 < box.x1 && box.y0 < k.y1 && k.y0 < box.y1;
      EXPECT_FALSE(hidden) << "box " << box.x0 << " " << box.y0 << " " << box.x1 << " " << box.y1
                           << " covers " << k.x0 << " " << k.y0 << " " << k.x1 << " " << k.y1;
    }
    g->keyboard('\x1b');
    g->show_note("", 0);
    move_to(g, -1, -1);
    settle(g);
  }
}

// A field takes 63 characters; the 64th is not lost unseen: a note says the field is full,
// and goes once a character is taken back.
TEST(GluiNotes, AFullFieldSaysSo) {
  SpinnerPanel p;
  type_into(p.g, p.s, std::string(70, '1').c_str());
  EXPECT_EQ(std::strlen(p.s->shown_text()), 63u);
  EXPECT_STREQ(p.s->note(), "the field is full: 63 characters at most");
  type(p.g, "\b");
  EXPECT_STREQ(p.s->note(), "");
  EXPECT_TRUE(p.s->note_rect().empty());
  type(p.g, "\x1b");
}
