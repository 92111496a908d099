// outline_view_test.cpp - the "Scene Graph" window's events: what the pointer and the keys light
// up, and the walk stepped, played and paused, as plain state.
#include "outline/outline_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<int> kDepths = {0, 1, 1, 2};  // a { b, c { d } }
constexpr int kCount = 4;

// The centre of a rectangle.
int cx(const OutlineRect& r) { return r.x + r.w / 2; }
int cy(const OutlineRect& r) { return r.y + r.h / 2; }

TEST(OutlineLayout, RowsIndentByDepthAndNothingOverlaps) {
  const OutlineLayout l = outline_layout(kDepths);
  ASSERT_EQ(l.rows.size(), kDepths.size());
  for (size_t i = 0; i < l.rows.size(); ++i) {
    EXPECT_EQ(l.rows[i].x, kOutlineMargin + kDepths[i] * kOutlineIndent);
    if (i > 0) {
      EXPECT_EQ(l.rows[i].y, l.rows[i - 1].y + l.rows[i - 1].h);
    }
    EXPECT_LE(l.rows[i].x + l.rows[i].w, kOutlineWidth);
  }
  for (int b = 0; b < OUTLINE_BUTTONS; ++b) {
    EXPECT_GE(l.buttons[b].y, l.rows.back().y + l.rows.back().h);
    if (b > 0) {
      EXPECT_GT(l.buttons[b].x, l.buttons[b - 1].x + l.buttons[b - 1].w);
    }
  }
  EXPECT_GT(l.step_line_y, l.buttons[0].y + l.buttons[0].h);
  EXPECT_GT(l.details_y, l.step_line_y);
  EXPECT_LT(l.details_y, kOutlineHeight);
}

TEST(OutlineEvents, ThePointerLightsUpOverTheFocusAndLeavingGivesTheFocusBack) {
  const OutlineLayout l = outline_layout(kDepths);
  OutlineState s;
  EXPECT_EQ(s.lit(), -1);  // nothing lit until asked: the views draw as without the window
  EXPECT_TRUE(outline_hover(s, l, cx(l.rows[2]), cy(l.rows[2])));
  EXPECT_FALSE(outline_hover(s, l, cx(l.rows[2]) + 1, cy(l.rows[2])));  // the same row: nothing to redraw
  EXPECT_EQ(s.lit(), 2);
  EXPECT_TRUE(outline_click(s, l, cx(l.rows[3]), cy(l.rows[3]), kCount));
  EXPECT_EQ(s.focused, 3);
  EXPECT_EQ(s.lit(), 2);  // still the pointer's row until it moves
  EXPECT_TRUE(outline_hover(s, l, cx(l.rows[3]), cy(l.rows[3])));
  EXPECT_TRUE(outline_hover(s, l, 1, kOutlineHeight - 2));  // off every row
  EXPECT_EQ(s.lit(), 3);
  outline_hover(s, l, cx(l.rows[0]), cy(l.rows[0]));
  EXPECT_TRUE(outline_leave(s));
  EXPECT_FALSE(outline_leave(s));
  EXPECT_EQ(s.lit(), 3);
  EXPECT_TRUE(outline_click(s, l, cx(l.rows[3]), cy(l.rows[3]), kCount));  // a second click lets go
  EXPECT_EQ(s.lit(), -1);
  EXPECT_FALSE(outline_click(s, l, 1, kOutlineHeight - 2, kCount));
}

TEST(OutlineEvents, UpAndDownWalkTheFocusRoundAndEscapeLetsItGo) {
  OutlineState s;
  const struct {
    OutlineKey key;
    int focused;
  } kSteps[] = {{OUTLINE_KEY_DOWN, 0}, {OUTLINE_KEY_DOWN, 1}, {OUTLINE_KEY_UP, 0}, {OUTLINE_KEY_UP, 3},
                {OUTLINE_KEY_DOWN, 0}, {OUTLINE_KEY_ESCAPE, -1}, {OUTLINE_KEY_UP, 3}};
  for (const auto& step : kSteps) {
    EXPECT_TRUE(outline_key(s, step.key, kCount));
    EXPECT_EQ(s.focused, step.focused);
  }
  s.focused = -1;
  EXPECT_FALSE(outline_key(s, OUTLINE_KEY_ESCAPE, kCount));
}

TEST(OutlineEvents, StepsStayWithinTheWalkAndTurnStepModeOn) {
  OutlineState s;
  EXPECT_EQ(s.drawn(kCount), kCount);
  const struct {
    OutlineKey key;
    int drawn;
  } kSteps[] = {{OUTLINE_KEY_RIGHT, 1}, {OUTLINE_KEY_RIGHT, 2}, {OUTLINE_KEY_LEFT, 1}, {OUTLINE_KEY_LEFT, 0},
                {OUTLINE_KEY_LEFT, 0},  {OUTLINE_KEY_END, 4},   {OUTLINE_KEY_RIGHT, 4}, {OUTLINE_KEY_HOME, 0}};
  for (const auto& step : kSteps) {
    outline_key(s, step.key, kCount);
    EXPECT_TRUE(s.stepping);
    EXPECT_EQ(s.drawn(kCount), step.drawn);
  }
  outline_key(s, OUTLINE_KEY_STEP, kCount);  // off: the whole walk again
  EXPECT_FALSE(s.stepping);
  EXPECT_EQ(s.drawn(kCount), kCount);
  outline_key(s, OUTLINE_KEY_LEFT, kCount);  // from the whole walk, back one
  EXPECT_EQ(s.drawn(kCount), kCount - 1);
  outline_key(s, OUTLINE_KEY_STEP, kCount);
  outline_key(s, OUTLINE_KEY_STEP, kCount);  // on again: from the sky
  EXPECT_EQ(s.drawn(kCount), 0);
}

TEST(OutlineEvents, PlayRunsToTheEndAndStopsAndAStepPausesIt) {
  const OutlineLayout l = outline_layout(kDepths);
  OutlineState s;
  EXPECT_FALSE(outline_play_beat(s, kCount));
  EXPECT_TRUE(outline_click(s, l, cx(l.buttons[OUTLINE_PLAY]), cy(l.buttons[OUTLINE_PLAY]), kCount));
  EXPECT_TRUE(s.playing);
  EXPECT_EQ(s.drawn(kCount), 0);  // play starts from the sky
  for (int k = 1; k <= kCount; ++k) {
    EXPECT_TRUE(outline_play_beat(s, kCount));
    EXPECT_EQ(s.drawn(kCount), k);
  }
  EXPECT_FALSE(s.playing);
  EXPECT_FALSE(outline_play_beat(s, kCount));
  outline_key(s, OUTLINE_KEY_SPACE, kCount);  // at the end: from the start again
  EXPECT_EQ(s.drawn(kCount), 0);
  outline_play_beat(s, kCount);
  outline_click(s, l, cx(l.buttons[OUTLINE_NEXT]), cy(l.buttons[OUTLINE_NEXT]), kCount);
  EXPECT_FALSE(s.playing);
  EXPECT_EQ(s.drawn(kCount), 2);
  outline_key(s, OUTLINE_KEY_SPACE, kCount);  // mid-walk: play on from here
  EXPECT_EQ(s.drawn(kCount), 2);
  outline_key(s, OUTLINE_KEY_SPACE, kCount);
  EXPECT_FALSE(s.playing);
  outline_click(s, l, cx(l.buttons[OUTLINE_PREVIOUS]), cy(l.buttons[OUTLINE_PREVIOUS]), kCount);
  EXPECT_EQ(s.drawn(kCount), 1);
  outline_click(s, l, cx(l.buttons[OUTLINE_STEP_MODE]), cy(l.buttons[OUTLINE_STEP_MODE]), kCount);
  EXPECT_FALSE(s.stepping);
}

}  // namespace
