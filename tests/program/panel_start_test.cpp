// panel_start_test.cpp - the panel as the program starts it: start_up builds it in the "Control"
// window before the main loop, and passes of the loop (view frames, the toolkit's idle work and
// ours) bring the values the program changes by itself into the panel: the advancing "Time",
// and the Perspective view's values after a reset.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "glui/glui.h"
#include "glui/glui_testing.h"
#include "render/view_windows.h"
#include "scene/handles.h"
#include "scene/reset.h"
#include "scene/state.h"

namespace {

GLUI_Control* control(const char* label, const char* parent) {
  GLUI_Control* c = glui_testing::find_control(glui, label, parent);
  if (!c) ADD_FAILURE() << "no control \"" << label << "\" in \"" << parent << "\"";
  return c;
}

// Runs passes of the program's loop, as glutMainLoop would with the idle handler start-up
// registers (the toolkit's idle work, then myGlutIdle), until done() holds or five seconds
// pass; returns done().
bool run_loop_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    glutMainLoopEvent();
    GLUI_Master.run_idle_work();
    myGlutIdle();
  }
  return done();
}

// Runs the loop until the panel has drawn and then gone half a second without drawing again,
// for at most five seconds; returns whether it got quiet.
bool run_loop_until_quiet() {
  int frames = -1;
  auto since = std::chrono::steady_clock::now();
  return run_loop_until([&] {
    const auto now = std::chrono::steady_clock::now();
    if (glui->frame_count() != frames) {
      frames = glui->frame_count();
      since = now;
    }
    return frames > 0 && now - since > std::chrono::milliseconds(500);
  });
}

// A click in the panel window, through the same entry its GLUT mouse callback uses.
void click(const GLUI_Rect& r) {
  const int x = int(r.center_x()), y = int(r.center_y());
  glui->motion(x, y);
  glui->mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
  glui->mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
}

TEST(PanelStartUp, BuiltBeforeTheLoopAndShowsWhatTheProgramChanges) {
  // The panel exists, whole, and start-up has set the crown's width through it.
  ASSERT_NE(glui, nullptr);
  EXPECT_STREQ(glui->get_name(), "Control");
  EXPECT_NE(glui->get_glut_window_id(), 0);
  EXPECT_EQ(glui->controls().size(), 52u);
  EXPECT_EQ(leaves_width, 3.0f);
  EXPECT_EQ(sun_time, 6.0f);

  // With nothing changing the panel falls quiet; once the sun moves again, the "Time" field
  // follows it through the view windows' frames, without any input.
  moving_sun = 0;
  ASSERT_TRUE(run_loop_until_quiet());
  GLUI_Control* time = control("Time", "Environment");
  ASSERT_NE(time, nullptr);
  const float still = time->value(0);
  EXPECT_EQ(still, sun_time);
  moving_sun = 1;
  ASSERT_TRUE(run_loop_until([&] { return time->value(0) > still + 0.01f; }))
      << "\"Time\" shows " << time->value(0) << " while sun_time is " << sun_time;
  EXPECT_LE(time->value(0), sun_time);

  // Open the Perspective view's controls, as a user would, and stop the sun again, so that
  // only the changes below give the panel a reason to draw.
  const struct {
    const char *label, *parent;
  } rollouts[] = {{"View Controls", ""}, {"Perspective View Control", "View Controls"}};
  for (const auto& each : rollouts) {
    auto* r = static_cast<GLUI_Rollout*>(control(each.label, each.parent));
    ASSERT_NE(r, nullptr);
    click(r->rect());
    ASSERT_TRUE(run_loop_until([&] { return r->is_open() && glui->pending_input() == 0; }))
        << "\"" << each.label << "\" did not open";
  }
  moving_sun = 0;
  ASSERT_TRUE(run_loop_until_quiet());

  // The view as a user may have left it; then the reset, as the "Reset" button makes it.
  GLUI_Control* zoom = control("Zoom", "Perspective View Control");
  GLUI_Control* rotate = control("Rotate", "Perspective View Control");
  ASSERT_TRUE(zoom && rotate);
  perspective_zoom = 2.5f;
  view_rotate[0] = view_rotate[5] = -1;  // a half turn about z
  ASSERT_TRUE(run_loop_until([&] { return zoom->value(0) == 2.5f && rotate->value(0) == -1; }));
  ASSERT_TRUE(run_loop_until_quiet());

  resetPerspective(0);
  EXPECT_TRUE(run_loop_until([&] {
    return zoom->value(0) == 0 && rotate->value(0) == 1 && rotate->value(5) == 1;
  })) << "the panel still shows zoom " << zoom->value(0) << ", rotation " << rotate->value(0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
