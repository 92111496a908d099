// glui_window_test.cpp - the toolkit's panel as a real GLUT window under X: title and position
// as the X server sees them, a size that follows the contents, sync_live called from another
// window's context, and a quick click shown by the very next frame.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <GL/glx.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "glui/glui.h"
#include "glui/layout_report.h"
#include "tests/gl/window/gl_window.h"

namespace {

// Runs GLUT's loop until done() holds, for at most five seconds; returns done().
template <class Done>
bool pump_until(Done done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    glutMainLoopEvent();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// Runs GLUT's loop for the given time.
void pump_for(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    glutMainLoopEvent();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int window_get(GLUI* g, GLenum what) {
  int current = glutGetWindow();
  glutSetWindow(g->get_glut_window_id());
  int v = glutGet(what);
  glutSetWindow(current);
  return v;
}

// The panel has drawn, wants no further frame, and its window has the size of its contents.
bool settled(GLUI* g) {
  return g->frame_count() > 0 && !g->wants_frame() &&
         window_get(g, GLUT_WINDOW_WIDTH) == g->content_width() &&
         window_get(g, GLUT_WINDOW_HEIGHT) == g->content_height();
}

// Geometry of the window titled `title`, as the X server reports it (xwininfo): x y w h.
struct ServerGeometry {
  int x = -1, y = -1, w = -1, h = -1;
};
// title the first time a test asks for it, then numbered: panels outlive their test, so a test
// run again in the same process (--gtest_repeat) finds its earlier panel still there, and the
// server names windows by title alone.
std::string title_of_its_own(const std::string& title) {
  static std::map<std::string, int> asked;
  const int times = ++asked[title];
  return times == 1 ? title : title + " " + std::to_string(times);
}

ServerGeometry x_geometry(const std::string& title) {
  ServerGeometry geo;
  std::string cmd = std::string("timeout 5 xwininfo -name '") + title + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return geo;
  char line[256];
  while (fgets(line, sizeof line, p)) {
    std::sscanf(line, " Absolute upper-left X: %d", &geo.x);
    std::sscanf(line, " Absolute upper-left Y: %d", &geo.y);
    std::sscanf(line, " Width: %d", &geo.w);
    std::sscanf(line, " Height: %d", &geo.h);
  }
  pclose(p);
  return geo;
}

// A quick click at the centre of r as X hands it to the panel window: a press and a release sent
// to it back to back on GLUT's own connection. XSync returns once the server has put both into
// that connection's queue, so the next pass of GLUT's loop reads both, through the window's
// mouse callback, before it draws.
void x_click(GLUI* g, const GLUI_Rect& r) {
  int current = glutGetWindow();
  glutSetWindow(g->get_glut_window_id());
  Display* display = glXGetCurrentDisplay();
  Window window = glXGetCurrentDrawable();
  XEvent e{};
  e.xbutton.type = ButtonPress;
  e.xbutton.display = display;
  e.xbutton.window = window;
  e.xbutton.root = DefaultRootWindow(display);
  e.xbutton.time = CurrentTime;
  e.xbutton.x = static_cast<int>(r.center_x());
  e.xbutton.y = static_cast<int>(r.center_y());
  e.xbutton.button = Button1;
  e.xbutton.same_screen = True;
  XSendEvent(display, window, False, ButtonPressMask, &e);
  e.xbutton.type = ButtonRelease;
  e.xbutton.state = Button1Mask;
  XSendEvent(display, window, False, ButtonReleaseMask, &e);
  XSync(display, False);
  glutSetWindow(current);
}

// What the control labelled label shows in the panel's layout for scripts (its fifth field).
std::string layout_shown(const GLUI* g, const std::string& label) {
  std::istringstream lines(glui_layout_text(*g));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string f; std::getline(parts, f, '|');) fields.push_back(f);
    if (fields.size() >= 5 && fields[2] == label) return fields[4];
  }
  return "(no line for " + label + ")";
}

}  // namespace

// Each test's panel has a title and a place of its own: other test processes share the display,
// and a window they cover entirely is not redrawn.
TEST(GluiWindow, CreateGluiOpensATitledWindowAtItsPositionAndLeavesTheCurrentWindow) {
  int view = ensure_gl_window();
  const std::string title = title_of_its_own("Glui Title Test");
  GLUI* g = GLUI_Master.create_glui(title.c_str(), 0, 1100, 720);
  EXPECT_EQ(glutGetWindow(), view);
  ASSERT_GT(g->get_glut_window_id(), 0);
  EXPECT_NE(g->get_glut_window_id(), view);
  EXPECT_EQ(GLUI_Master.find_glui(g->get_glut_window_id()), g);
  // Static: the panel, and its spinner's hold on this value, outlive the test.
  static float on;
  on = 0;
  new GLUI_Spinner(g, "Time", &on);
  ASSERT_TRUE(pump_until([g] { return settled(g); }));

  ServerGeometry geo = x_geometry(title);
  EXPECT_EQ(geo.x, 1100);
  EXPECT_EQ(geo.y, 720);
  EXPECT_EQ(geo.w, g->content_width());
  EXPECT_EQ(geo.h, g->content_height());
  EXPECT_EQ(window_get(g, GLUT_WINDOW_X), 1100);
  EXPECT_EQ(window_get(g, GLUT_WINDOW_Y), 720);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GluiWindow, TheWindowSizesItselfToItsContentsAndFollowsARolloutOpening) {
  ensure_gl_window();
  const std::string title = title_of_its_own("Glui Size Test");
  GLUI* g = GLUI_Master.create_glui(title.c_str(), 0, 800, 500);
  GLUI_Rollout* r = new GLUI_Rollout(g, "Park", 0);
  static float values[4];  // outlives the test, as its panel does
  for (int i = 0; i < 4; ++i) values[i] = float(i + 1);
  for (float& v : values) new GLUI_Spinner(r, "Trunk Height", &v);
  new GLUI_Button(g, "Quit");
  ASSERT_TRUE(pump_until([g] { return settled(g); }));
  int closed = window_get(g, GLUT_WINDOW_HEIGHT);
  EXPECT_GT(closed, 30);

  // A click on the header, through the same queue the window's mouse callback fills.
  GLUI_Rect header = r->rect();
  int x = static_cast<int>(header.center_x()), y = static_cast<int>(header.center_y());
  g->motion(x, y);
  g->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
  g->mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
  ASSERT_TRUE(pump_until([g, r] { return r->is_open() && settled(g); }));
  int open = window_get(g, GLUT_WINDOW_HEIGHT);
  EXPECT_GT(open, closed + 4 * 15) << "four spinner rows more";
  EXPECT_EQ(x_geometry(title).h, open);

  r->close();
  ASSERT_TRUE(pump_until([g, closed] { return settled(g) && g->content_height() == closed; }));
  EXPECT_EQ(window_get(g, GLUT_WINDOW_HEIGHT), closed);
}

TEST(GluiWindow, SyncLiveKeepsTheCallersWindowAndPostsARedrawOnlyForAChange) {
  int view = ensure_gl_window();
  GLUI* g = GLUI_Master.create_glui("Glui Sync Test", 0, 480, 720);
  g->set_redraw_interval(0);
  static float time;  // outlives the test, as its panel does
  time = 12;
  GLUI_Spinner* s = new GLUI_Spinner(g, "Time", &time);
  ASSERT_TRUE(pump_until([g] { return settled(g); }));
  pump_for(100);

  glutSetWindow(view);
  GLXContext context = glXGetCurrentContext();
  int frames = g->frame_count();
  g->sync_live();
  EXPECT_EQ(glutGetWindow(), view);
  EXPECT_EQ(glXGetCurrentContext(), context);
  EXPECT_FALSE(g->redraw_requested());
  pump_for(200);
  EXPECT_EQ(g->frame_count(), frames) << "nothing changed: no panel redraw";

  time = 13.5f;
  glutSetWindow(view);
  g->sync_live();
  EXPECT_EQ(glutGetWindow(), view);
  EXPECT_EQ(glXGetCurrentContext(), context);
  EXPECT_TRUE(g->redraw_posted());
  ASSERT_TRUE(pump_until([g, frames] { return g->frame_count() > frames; }));
  pump_for(200);
  EXPECT_EQ(g->frame_count(), frames + 1) << "one redraw shows the change";
  EXPECT_FLOAT_EQ(s->get_float_val(), 13.5f);
}

TEST(GluiWindow, APanelTallerThanTheScreenStopsAtItsBottomAndScrolls) {
  ensure_gl_window();
  GLUI* g = GLUI_Master.create_glui("Glui Tall Test", 0, 1150, 100);
  static float values[80];
  GLUI_Spinner* first = nullptr;
  for (float& v : values) {
    GLUI_Spinner* s = new GLUI_Spinner(g, "Light On Time", &v);
    if (!first) first = s;
  }
  ASSERT_TRUE(pump_until([g] { return g->frame_count() > 3 && !g->wants_frame(); }));
  pump_for(100);
  int screen = glutGet(GLUT_SCREEN_HEIGHT);
  int height = window_get(g, GLUT_WINDOW_HEIGHT);
  EXPECT_GT(g->content_height(), screen);
  EXPECT_LE(100 + height, screen) << "the window ends above the screen's bottom";
  EXPECT_GT(height, screen / 2);
  EXPECT_LE(first->step_up_rect().x1 + 14, window_get(g, GLUT_WINDOW_WIDTH))
      << "the scroll bar (14 pixels) does not cover the arrows";

  float top = first->rect().y0;
  int x = g->width() / 2, y = height / 2;
  for (int notch = 0; notch < 3; ++notch) {  // the wheel, as freeglut reports it: button 4 is down
    g->mouse(4, GLUT_DOWN, x, y);
    g->mouse(4, GLUT_UP, x, y);
  }
  ASSERT_TRUE(pump_until([g, first, top] { return first->rect().y0 < top; }));
}

// The click alone brings on a frame, and the first frame drawn after it already shows what the
// click did: the mouse resting, no further input, nothing posted by the program. Each pass of
// GLUT's loop draws a window at most once, so the frame seen first is the one drawn first.
TEST(GluiWindow, TheFirstFrameDrawnAfterAQuickClickShowsItsEffect) {
  ensure_gl_window();
  GLUI* g = GLUI_Master.create_glui("Glui Click Test", 0, 450, 450);
  // Panels outlive the test: so must what they show; given again, for a run of the test again.
  static float time;
  static int moving;
  time = 5;
  moving = 1;
  GLUI_Spinner* spinner = new GLUI_Spinner(g, "Time", &time);
  spinner->set_float_limits(0, 24, GLUI_LIMIT_CLAMP);
  GLUI_Checkbox* box = new GLUI_Checkbox(g, "Toggle Moving Sun", &moving);
  ASSERT_TRUE(pump_until([g] { return settled(g); }));
  struct Case {
    const char* what;
    GLUI_Control* control;
    GLUI_Rect target;
    const char* before;
    const char* after;
  } cases[] = {
      {"the up arrow of a spinner", spinner, spinner->step_up_rect(), "5.000", "5.100"},
      {"a checkbox", box, box->rect(), "1", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(pump_until([g] { return settled(g); }));
    ASSERT_STREQ(c.control->shown_text(), c.before);
    const int frames = g->frame_count();
    x_click(g, c.target);
    ASSERT_TRUE(pump_until([g, frames] { return g->frame_count() > frames; }))
        << "no frame was drawn after the click";
    EXPECT_EQ(g->frame_count(), frames + 1);
    EXPECT_STREQ(c.control->shown_text(), c.after) << "the first frame drawn after the click";
    EXPECT_EQ(layout_shown(g, c.control->get_name()), c.after) << "the layout of that frame";
  }
  EXPECT_FLOAT_EQ(time, 5.1f);
  EXPECT_EQ(moving, 0);
}
