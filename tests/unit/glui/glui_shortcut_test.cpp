// glui_shortcut_test.cpp - Ctrl+letter keys handed to the program in order with the rest of the
// input, the editing shortcuts kept by the panel, and the panel's note at its foot.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "glui/glui.h"
#include "glui/layout_report.h"
#include "glui/glui_testing.h"

using namespace glui_testing;

namespace {

// Ctrl+letter as GLUT hands it over: the control character, with the Ctrl modifier.
void press_ctrl(GLUI* g, char letter) { g->keyboard(static_cast<unsigned char>(letter - 'A' + 1), glui_ws::kCtrl); }

// What the handler saw: the letter and the spinner's value at that moment.
struct Seen {
  char letter;
  float value;
};
std::vector<Seen> seen;
const float* watched = nullptr;
void remember(char letter) { seen.push_back({letter, *watched}); }

// A "Time" spinner on time, alone on the panel g, settled; the panel's Ctrl+letter keys go to
// remember, which notes time as each arrives.
GLUI_Spinner* watched_time_spinner(GLUI* g, float& time) {
  GLUI_Spinner* s = new GLUI_Spinner(g, "Time", &time);
  settle(g);
  seen.clear();
  watched = &time;
  g->set_shortcut_handler(remember);
  return s;
}

}  // namespace

// A shortcut comes after the input queued before it: a value typed and entered just before
// Ctrl+S is already in the live variable when the handler runs; the handler runs once per key.
TEST(GluiShortcut, ComesInOrderAfterWhatWasTypedBeforeIt) {
  GLUI* g = GLUI_Master.create_headless_glui("shortcut");
  float time = 12;
  GLUI_Spinner* s = watched_time_spinner(g, time);

  click(g, s->rect());  // the field opens for typing
  settle(g);
  for (char c : std::string("15.5\r")) g->keyboard(static_cast<unsigned char>(c));  // queued, not yet run
  press_ctrl(g, 'S');
  press_ctrl(g, 'P');
  settle(g);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].letter, 'S');
  EXPECT_EQ(seen[0].value, 15.5f) << "the handler ran before the typed value was kept";
  EXPECT_EQ(seen[1].letter, 'P');
  EXPECT_EQ(time, 15.5f);
}

namespace {

// A handler that keeps what the panel shows, as the viewer's saves do: the typing applied first.
GLUI* committing_panel = nullptr;
const GLUI_Spinner* refused_at_shortcut = nullptr;
int spinner_calls = 0;
void count_call(int) { ++spinner_calls; }
void commit_then_remember(char letter) {
  refused_at_shortcut = committing_panel->commit_typing();
  remember(letter);
}

}  // namespace

// Ctrl+S while the field holds typed text, no Enter: the handler that commits the typing sees
// the typed number (clamped as Enter clamps it), the field closes and the callback is called,
// as Enter would. Text that is no number is refused: the value kept, the field open and
// marked, and the handler told which spinner refused it.
TEST(GluiShortcut, CommitTypingAppliesWhatTheFieldShowsAsEnterWould) {
  const struct {
    const char* typed;
    float kept;
    bool refused;
  } cases[] = {{"0.3", 0.3f, false}, {"30", 24.0f, false}, {"-2", 0.0f, false}, {"0,3", 12.0f, true}, {"x", 12.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    GLUI* g = GLUI_Master.create_headless_glui("commit");
    float time = 12;
    GLUI_Spinner* s = new GLUI_Spinner(g, "Time", &time, 4, GLUI_CB(count_call));
    s->set_float_limits(0, 24);
    settle(g);
    seen.clear();
    watched = &time;
    committing_panel = g;
    spinner_calls = 0;
    g->set_shortcut_handler(commit_then_remember);

    type_into(g, s, c.typed);  // no Enter: the field holds the text
    settle(g);
    ASSERT_TRUE(s->is_typing());
    press_ctrl(g, 'S');
    settle(g);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].value, c.kept) << "the handler saw another value than the field showed";
    EXPECT_EQ(time, c.kept);
    EXPECT_EQ(refused_at_shortcut, c.refused ? s : nullptr);
    EXPECT_EQ(s->is_typing(), c.refused) << "the field stays open only for refused text";
    EXPECT_EQ(s->is_refused(), c.refused);
    EXPECT_EQ(spinner_calls, c.refused ? 0 : 1) << "the callback, as Enter calls it";
    EXPECT_EQ(g->commit_typing(), c.refused ? s : nullptr) << "a second commit says the same";
  }
}

// Ctrl+A, Ctrl+Z and Ctrl+Y stay the text box's editing keys; with no handler set, Ctrl+S
// reaches nobody and changes nothing.
TEST(GluiShortcut, EditingKeysStayWithThePanel) {
  GLUI* g = GLUI_Master.create_headless_glui("editing");
  float time = 12;
  GLUI_Spinner* s = watched_time_spinner(g, time);

  // Typed "3", undone with Ctrl+Z, then Ctrl+A selects all and "7" replaces it.
  type_into(g, s, "3");
  press_ctrl(g, 'Z');
  press_ctrl(g, 'A');
  press_ctrl(g, 'Y');
  press_ctrl(g, 'A');
  type(g, "7\r");
  settle(g);
  EXPECT_TRUE(seen.empty()) << "an editing key went to the handler: " << seen[0].letter;
  EXPECT_EQ(time, 7.0f);

  GLUI* plain = GLUI_Master.create_headless_glui("no handler");
  float other = 1;
  new GLUI_Spinner(plain, "Other", &other);
  settle(plain);
  press_ctrl(plain, 'S');
  settle(plain);
  EXPECT_EQ(other, 1.0f);
}

// The note shows at the panel's foot, across it, and in the layout tests read; a new note
// replaces it; a long one keeps its whole text in the layout; it goes when its time is up.
TEST(GluiNote, ShowsAtTheFootThenGoes) {
  GLUI* g = GLUI_Master.create_headless_glui("note", 300, 200);
  float time = 12;
  new GLUI_Spinner(g, "Time", &time);
  settle(g);
  EXPECT_EQ(glui_layout_text(*g).find("note|"), std::string::npos);

  g->show_note("first", 60);
  g->show_note("Scene saved: /a/long/folder/name/teaparty-20261216-142005.scene", 60);
  g->run_frame();
  EXPECT_EQ(g->shown_note(), "Scene saved: /a/long/folder/name/teaparty-20261216-142005.scene");
  const std::string layout = glui_layout_text(*g);
  const size_t at = layout.find("note|||");
  ASSERT_NE(at, std::string::npos) << layout;
  const std::string line = layout.substr(at, layout.find('\n', at) - at);
  EXPECT_NE(line.find("|Scene saved: /a/long/folder/name/teaparty-20261216-142005.scene|"), std::string::npos)
      << line;
  EXPECT_EQ(line.find("first"), std::string::npos);
  int x0, y0, x1, y1;
  ASSERT_EQ(std::sscanf(line.c_str(), "note|||%d %d %d %d|", &x0, &y0, &x1, &y1), 4) << line;
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, g->width());
  EXPECT_EQ(y1, g->height()) << "the note stands at the panel's foot";
  EXPECT_GT(y1 - y0, 10);

  g->show_note("brief", 0);
  g->idle_work(0);
  g->run_frame();
  EXPECT_EQ(g->shown_note(), "");
  EXPECT_EQ(glui_layout_text(*g).find("note|"), std::string::npos);
}

namespace {

std::vector<int> quits;  // ids the buttons' callback was called with
void record_quit(int id) { quits.push_back(id); }

// The foot of the "Control" panel: "Time", two boxes, a separator and "Quit", each with a
// tooltip; the panel as wide as its rows, at the given density.
struct FootPanel {
  GLUI* g;
  float time = 12;
  int moving = 1, wire = 0;
  GLUI_Spinner* s;
  GLUI_Checkbox* sun;
  GLUI_Checkbox* wireframe;
  GLUI_Button* quit;
  explicit FootPanel(float scale = 1) {
    g = GLUI_Master.create_headless_glui("foot", 300, 200, scale);
    s = new GLUI_Spinner(g, "Time", &time);
    s->set_float_limits(0, 24);
    sun = new GLUI_Checkbox(g, "Toggle Moving Sun", &moving);
    wireframe = new GLUI_Checkbox(g, "Toggle Wireframe", &wire);
    new GLUI_Separator(g);
    quit = new GLUI_Button(g, "Quit", 9, GLUI_CB(record_quit));
    for (GLUI_Control* c : g->controls())
      if (c->get_name()[0]) c->set_tooltip((std::string(c->get_name()) + ": what it does").c_str());
    settle(g);
    quits.clear();
  }
  ~FootPanel() {
    move_to(g, -1, -1);
    g->show_note("", 0);
    settle(g);
  }
};

bool inside(const GLUI_Rect& r, float x, float y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

const char* const kLongNotes[] = {
    "Scene saved: teaparty-20270102-030644.scene",
    "Views saved: /home/newcomer/saves/teaparty-20270102-030644-2/",
    "Scene not saved: cannot write '/home/newcomer/read-only/teaparty-20270102-030644.scene': "
    "Permission denied",
};

}  // namespace

// A note shows whole, its beginning first: wrapped into lines across the panel's foot (after a
// blank or a path's '/'), never cut, at either density; the longer the note, the more lines.
TEST(GluiNote, ShowsWholeWrappedToThePanelBeginningFirst) {
  for (float scale : {1.0f, 2.0f}) {
    FootPanel p(scale);
    size_t lines_before = 0;
    for (const char* text : kLongNotes) {
      SCOPED_TRACE(std::string(text) + " at scale " + std::to_string(scale));
      p.g->show_note(text, 60);
      settle(p.g);
      std::string joined;
      for (const std::string& line : p.g->note_lines()) joined += line;
      EXPECT_EQ(joined, text) << "the note is not shown whole";
      const GLUI_Rect r = p.g->note_rect();
      EXPECT_EQ(r.x0, 0);
      EXPECT_EQ(r.x1, p.g->width());
      EXPECT_EQ(r.y1, p.g->height()) << "at the panel's foot";
      EXPECT_GE(r.y0, 0);
      EXPECT_GE(r.height(), p.g->note_lines().size() * 12.0f * scale) << "room for every line";
      EXPECT_GE(p.g->note_lines().size(), lines_before);
      lines_before = p.g->note_lines().size();
    }
    EXPECT_GE(lines_before, 2u) << "the failure's note has lines enough for its path";
  }
}

// The note lies over the panel's foot, and nothing under it can be reached through it: a click
// on it, quick or slow, anywhere on it, puts it away and does nothing else; resting on it shows
// no tooltip and no control under the pointer. A click on "Quit" once it has gone ends as ever.
TEST(GluiNote, AClickOnItPutsItAwayAndReachesNothingUnderIt) {
  enum Spot { ON_QUIT, ON_THE_BOX, LOWEST, TOP };
  struct Case {
    const char* name;
    bool quick;
    Spot spot;  // where on the note
  } cases[] = {
      {"a quick click over Quit", true, ON_QUIT},
      {"a slow click over Quit", false, ON_QUIT},
      {"a quick click over the box", true, ON_THE_BOX},
      {"a slow click on its lowest pixels", false, LOWEST},
      {"a quick click on its top", true, TOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FootPanel p;
    p.g->show_note(kLongNotes[2], 60);
    settle(p.g);
    const GLUI_Rect note = p.g->note_rect(), q = p.quit->rect(), b = p.wireframe->rect();
    ASSERT_TRUE(inside(note, q.center_x(), q.center_y())) << "the note lies over Quit";
    ASSERT_TRUE(inside(note, b.center_x(), b.center_y())) << "the note lies over the box";
    const float x = c.spot == ON_THE_BOX ? b.center_x() : q.center_x();
    const float y = c.spot == ON_QUIT ? q.center_y() : c.spot == ON_THE_BOX ? b.center_y()
                  : c.spot == LOWEST ? note.y1 - 1 : note.y0 + 1;
    move_to(p.g, x, y);
    wait_frames(p.g, 60);
    EXPECT_STREQ(p.g->shown_tooltip(), "") << "a tooltip of what lies under the note";
    EXPECT_EQ(p.g->hovered(), nullptr) << "the pointer reaches " << p.g->hovered()->get_name();
    EXPECT_EQ(p.g->cursor(), glui_ws::kCursorLeftArrow);
    if (c.quick) {
      click(p.g, x, y);
    } else {
      press(p.g, x, y);
      EXPECT_EQ(p.g->shown_note(), "") << "the press puts the note away";
      wait_frames(p.g, 20);
      release(p.g, x, y);
    }
    EXPECT_EQ(p.g->shown_note(), "");
    EXPECT_TRUE(p.g->note_rect().empty());
    EXPECT_EQ(quits, std::vector<int>{}) << "the click reached Quit";
    EXPECT_EQ(p.wire, 0) << "the click reached the box";
    EXPECT_FLOAT_EQ(p.time, 12);
    wait_frames(p.g, 60);
    EXPECT_STREQ(p.g->shown_tooltip(), "") << "a tooltip right after the click";
    click(p.g, p.quit->rect());
    EXPECT_EQ(quits, std::vector<int>{9}) << "Quit, once the note has gone";
  }
}

// A note that comes while the pointer rests on "Quit" takes the pointer off it: its tooltip goes
// and a click there reaches the note, not "Quit". A press made on "Quit" before the note came
// and released on the note clicks nothing either.
TEST(GluiNote, ANoteComingUnderThePointerTakesItOffWhatLiesUnder) {
  FootPanel p;
  const GLUI_Rect q = p.quit->rect();
  move_to(p.g, q.center_x(), q.center_y());
  wait_frames(p.g, 60);
  ASSERT_STREQ(p.g->shown_tooltip(), p.quit->tooltip());
  p.g->show_note(kLongNotes[0], 60);
  p.g->run_frame();
  EXPECT_STREQ(p.g->shown_tooltip(), "") << "Quit's tooltip over the note";
  click(p.g, q.center_x(), q.center_y());
  EXPECT_EQ(quits, std::vector<int>{});
  EXPECT_EQ(p.g->shown_note(), "");

  press(p.g, q.center_x(), q.center_y());
  p.g->show_note(kLongNotes[0], 60);
  settle(p.g);
  release(p.g, q.center_x(), q.center_y());
  EXPECT_EQ(quits, std::vector<int>{}) << "pressed on Quit, released on the note";
}

// A note whose time is up stays while the pointer rests on it, being read, and goes once the
// pointer leaves it.
TEST(GluiNote, StaysWhileThePointerRestsOnIt) {
  FootPanel p;
  p.g->show_note(kLongNotes[1], 0);
  settle(p.g);
  const GLUI_Rect note = p.g->note_rect();
  move_to(p.g, note.center_x(), note.center_y());
  p.g->idle_work(0);
  settle(p.g);
  EXPECT_EQ(p.g->shown_note(), kLongNotes[1]) << "gone while the pointer was on it";
  move_to(p.g, p.s->rect().center_x(), p.s->rect().center_y());
  p.g->idle_work(0);
  settle(p.g);
  EXPECT_EQ(p.g->shown_note(), "");
}
