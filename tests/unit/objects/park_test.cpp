// park_test.cpp - where the chain's links hang, checked against worked values with the
// default posts (distance 5, height 1.8) and chain (sag 0.5), without a GL context.
#include "objects/park.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct LinkCase {
  int i;
  float x;
  float y;
};

// The 20-link default chain: ends at post height + offset (1.5), the middle pair lowest.
const LinkCase kDefaultChain[] = {
    {0, -4.16667f, 1.5f},
    {1, -3.90351f, 1.41770f},
    {9, -1.79825f, 1.00171f},
    {10, -1.53509f, 1.00171f},
    {18, 0.57018f, 1.41770f},
    {19, 0.83333f, 1.5f},
};

TEST(ChainLinkPlace, DefaultChainWorkedValues) {
  for (const LinkCase& c : kDefaultChain) {
    const ChainLinkPlace place = chain_link_place(c.i, 20);
    EXPECT_NEAR(place.x, c.x, 1e-4) << "link " << c.i;
    EXPECT_NEAR(place.y, c.y, 1e-4) << "link " << c.i;
  }
}

TEST(ChainLinkPlace, EvenStepsAndASymmetricSagWithTheMiddlePairLowest) {
  const float step = 5.0f / 19.0f;
  float lowest = 1e9f;
  for (int i = 0; i < 20; ++i) lowest = std::fmin(lowest, chain_link_place(i, 20).y);
  for (int i = 0; i < 20; ++i) {
    const ChainLinkPlace place = chain_link_place(i, 20);
    if (i > 0) {
      EXPECT_NEAR(place.x - chain_link_place(i - 1, 20).x, step, 1e-5) << "link " << i;
    }
    EXPECT_NEAR(place.y, chain_link_place(19 - i, 20).y, 1e-6) << "link " << i;
    const bool middle = i == 9 || i == 10;
    if (middle) {
      EXPECT_NEAR(place.y, lowest, 1e-6) << "link " << i;
    } else {
      EXPECT_GT(place.y, lowest + 1e-3f) << "link " << i;
    }
  }
}

TEST(ChainLinkPlace, ChainsTooShortToSpaceHangTheirLinkAtTheStart) {
  // n = 1 would divide by zero; the one link hangs where a longer chain's first link does.
  for (int n : {1, 0, -3}) {
    const ChainLinkPlace place = chain_link_place(0, n);
    EXPECT_NEAR(place.x, -4.16667f, 1e-4) << "n " << n;
    EXPECT_NEAR(place.y, 1.5f, 1e-5) << "n " << n;
  }
  // Two links hang at both ends, level.
  EXPECT_NEAR(chain_link_place(1, 2).x, 0.83333f, 1e-4);
  EXPECT_NEAR(chain_link_place(1, 2).y, 1.5f, 1e-5);
}

}  // namespace
