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
void press_ctrl(GLUI* g, char letter) { g->keyboard(static_cast<unsigned char>(letter - 'A' + 1), GLUT_ACTIVE_CTRL); }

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
