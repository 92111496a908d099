// glui_fling_test.cpp - the arcball's release judged from the drag's pace: drags as a desktop
// mouse, the browser page and a burst deliver them, each released at once or after a stop.
#include <gtest/gtest.h>

#include "glui/fling.h"

namespace {

// A drag pressed at 0: `turns` turns of `angle` each, `beat` seconds apart, released `rest`
// seconds after the last.
struct Drag {
  const char* what;
  int turns;
  double beat;
  double rest;
  bool flings;
  float rate;  // expected radians per second when it flings
};

}  // namespace

TEST(GluiFling, AReleaseFlingsUnlessItCameLongAfterTheDragsPace) {
  const float angle = 0.05f;
  const Drag drags[] = {
      {"desktop: a turn a frame, released at once", 30, 1 / 60.0, 0, true, angle * 60},
      {"desktop: released within 0.1 s", 30, 1 / 60.0, 0.09, true, angle * 60},
      {"desktop: a stop of 0.15 s before the release", 30, 1 / 60.0, 0.15, false, 0},
      {"page: a step every 0.25 s, released as long after", 8, 0.25, 0.29, true, angle / 0.25f},
      {"page: a step every 0.25 s, released 0.45 s after", 8, 0.25, 0.45, true, angle / 0.25f},
      {"page: a stop of 0.6 s after 0.25 s steps", 8, 0.25, 0.6, false, 0},
      {"slow steps a second apart: no rest is long enough to call moving", 4, 1.0, 0.6, false, 0},
      {"a long drag (more turns than are kept)", 500, 1 / 60.0, 0.02, true, angle * 60},
      {"a click: pressed, never turned", 0, 0, 0, false, 0},
  };
  for (const Drag& d : drags) {
    FlingTracker f;
    f.press(0);
    for (int i = 1; i <= d.turns; ++i) f.turned(i * d.beat, angle);
    const double release = d.turns * d.beat + d.rest;
    EXPECT_EQ(f.moving_at(release), d.flings) << d.what;
    if (d.flings) {
      EXPECT_NEAR(f.rate(), d.rate, d.rate * 1e-3) << d.what;
    }
  }
}

// A press, a turn and the release arriving together: the turn counts as made over a frame,
// not over the instant between the events.
TEST(GluiFling, ABurstSpinsAtAFramesPaceAndANewPressForgetsTheLastDrag) {
  FlingTracker f;
  f.press(3.0);
  f.turned(3.0001, 0.1f);
  EXPECT_TRUE(f.moving_at(3.0002));
  EXPECT_NEAR(f.rate(), 0.1f / FlingTracker::kShortestStretch, 1e-3);

  f.press(10.0);
  EXPECT_FALSE(f.moving_at(10.01)) << "the new drag has not turned";
  EXPECT_EQ(f.rate(), 0.0f);
  f.turned(10.5, 0.2f);
  EXPECT_NEAR(f.rate(), 0.2f / 0.5f, 1e-4) << "measured from the new press";
}
