// glui_sync_test.cpp - sync_live: a panel redraw is asked for only when a shown control differs
// from its live variable, and program-side redraws are paced.
#include <gtest/gtest.h>

#include "glui/glui.h"
#include "glui/glui_testing.h"

using namespace glui_testing;

TEST(GluiSync, ARedrawIsAskedOnlyWhenAShownValueDiffers) {
  GLUI* g = GLUI_Master.create_headless_glui("sync");
  g->set_redraw_interval(0);
  float time = 12, hidden = 1;
  float pan[2] = {0, 0};
  int moving = 1;
  float* rotate = lasting_matrix();
  GLUI_Spinner* s = new GLUI_Spinner(g, "Time", &time);
  new GLUI_Translation(g, "Pan and Crane", GLUI_TRANSLATION_XY, pan);
  new GLUI_Checkbox(g, "Toggle Moving Sun", &moving);
  new GLUI_Rotation(g, "Rotate", rotate);
  GLUI_Rollout* closed = new GLUI_Rollout(g, "Closed", 0);
  new GLUI_Spinner(closed, "Hidden", &hidden);
  settle(g);

  g->sync_live();
  EXPECT_FALSE(g->redraw_requested()) << "nothing changed";

  hidden = 2;  // a control nobody can see
  g->sync_live();
  EXPECT_FALSE(g->redraw_requested());

  float* const changes[] = {&time, &pan[1], &rotate[5]};
  for (float* v : changes) {
    *v += 0.5f;
    g->sync_live();
    EXPECT_TRUE(g->redraw_posted());
    g->run_frame();
    EXPECT_FALSE(g->redraw_requested()) << "the frame showed it";
    g->sync_live();
    EXPECT_FALSE(g->redraw_requested());
  }
  EXPECT_FLOAT_EQ(s->get_float_val(), 12.5f);
  moving = 0;
  g->sync_live();
  EXPECT_TRUE(g->redraw_posted());
}

TEST(GluiSync, ProgramRedrawsArePacedAndTheIdleWorkPostsTheDeferredOne) {
  GLUI* g = GLUI_Master.create_headless_glui("pacing");
  float time = 12;
  new GLUI_Spinner(g, "Time", &time);
  g->set_redraw_interval(1000);  // a redraw has just been shown: the next must wait
  settle(g);
  time = 13;
  g->sync_live();
  EXPECT_TRUE(g->redraw_requested());
  EXPECT_FALSE(g->redraw_posted()) << "too soon after the last frame";
  g->idle_work(0.01f);
  EXPECT_FALSE(g->redraw_posted());
  g->set_redraw_interval(0);
  g->idle_work(0.01f);
  EXPECT_TRUE(g->redraw_posted()) << "the idle work posts it once the interval has passed";
}

TEST(GluiSync, ASpinningBallAsksForRedrawsOnlyWhileShown) {
  GLUI* g = GLUI_Master.create_headless_glui("spin");
  g->set_redraw_interval(0);
  float* m = lasting_matrix();
  GLUI_Rollout* r = new GLUI_Rollout(g, "Perspective View Control", 1);
  GLUI_Rotation* ball = new GLUI_Rotation(r, "Rotate", m);
  ball->set_spin(1);
  settle(g);
  drag(g, ball->rect(), 20, 0);
  ASSERT_TRUE(ball->is_spinning());
  g->idle_work(0.02f);
  EXPECT_TRUE(g->redraw_posted());
  click(g, r->rect());  // close the rollout: the ball spins on, out of sight
  ASSERT_FALSE(r->is_open());
  float before = m[0];
  g->idle_work(0.02f);
  EXPECT_NE(m[0], before);
  EXPECT_FALSE(g->redraw_requested());
  EXPECT_TRUE(stop_spinning(g)) << "a ball left spinning turns m in later tests";
}
