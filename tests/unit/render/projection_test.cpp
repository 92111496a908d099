// projection_test.cpp - the zoom factor and the orthographic bounds, checked against worked
// values and their edges without a GL context.
#include "render/projection.h"

#include <gtest/gtest.h>

namespace {

TEST(Zoom, FactorsOverThePanelRange) {
  const struct {
    float zoom, factor;
  } cases[] = {{1, 2}, {5, 6}, {-1, 0.8f}, {-2.5f, 0.5f}, {-5, 0}, {0.5f, 1.5f}};
  for (const auto& c : cases) {
    const std::optional<float> factor = zoom_factor(c.zoom);
    ASSERT_TRUE(factor.has_value()) << "zoom " << c.zoom;
    EXPECT_FLOAT_EQ(*factor, c.factor) << "zoom " << c.zoom;
  }
}

TEST(Zoom, ZeroMeansNoScaling) {
  EXPECT_FALSE(zoom_factor(0).has_value());
  EXPECT_FALSE(zoom_factor(-0.0f).has_value());
}

TEST(Ortho, ShorterSideSpansTenUnits) {
  const struct {
    int w, h;
    double left, right, bottom, top;
  } cases[] = {
      {400, 400, -5, 5, -5, 5},
      {800, 400, -10, 10, -5, 5},
      {400, 800, -5, 5, -10, 10},
      {300, 400, -5, 5, -20.0 / 3, 20.0 / 3},
      {1, 3, -5, 5, -15, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const std::optional<OrthoBounds> b = ortho_bounds(c.w, c.h);
    ASSERT_TRUE(b.has_value());
    EXPECT_DOUBLE_EQ(b->left, c.left);
    EXPECT_DOUBLE_EQ(b->right, c.right);
    EXPECT_DOUBLE_EQ(b->bottom, c.bottom);
    EXPECT_DOUBLE_EQ(b->top, c.top);
    EXPECT_EQ(b->near_plane, -25);
    EXPECT_EQ(b->far_plane, 25);
  }
}

TEST(Ortho, WindowWithoutAreaHasNoBounds) {
  EXPECT_FALSE(ortho_bounds(0, 400).has_value());
  EXPECT_FALSE(ortho_bounds(400, 0).has_value());
  EXPECT_FALSE(ortho_bounds(0, 0).has_value());
}

TEST(ViewportLimit, OnlyASidePastTheLimitIsBroughtBack) {
  const struct {
    int w, h, max_w, max_h;
    bool changed;
    int width, height;
  } cases[] = {
      {400, 400, 16384, 16384, false, 0, 0},
      {16384, 16384, 16384, 16384, false, 0, 0},  // the limit itself is drawn whole
      {16385, 300, 16384, 16384, true, 16384, 300},
      {300, 20000, 16384, 16384, true, 300, 16384},
      {27000, 27000, 16384, 8192, true, 16384, 8192},
      {27000, 27000, 0, 0, false, 0, 0},  // no limit reported: left alone
      {0, 0, 16384, 16384, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " within " << c.max_w << " x " << c.max_h);
    const std::optional<WindowSize> fit = size_within_viewport(c.w, c.h, c.max_w, c.max_h);
    ASSERT_EQ(fit.has_value(), c.changed);
    if (!fit) continue;
    EXPECT_EQ(fit->width, c.width);
    EXPECT_EQ(fit->height, c.height);
  }
}

}  // namespace
