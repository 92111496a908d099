// fling.cpp - the arcball's release judged from the drag's pace (see fling.h).
#include "glui/fling.h"

#include <algorithm>

void FlingTracker::press(double time) {
  samples_[0] = Sample{time, 0};
  count_ = 1;
}

void FlingTracker::turned(double time, float angle) {
  if (count_ == 0) press(time);  // a turn with no press seen: the drag starts here
  samples_[count_ % kKept] = Sample{time, angle};
  ++count_;
}

bool FlingTracker::moving_at(double time) const {
  if (count_ < 2) return false;  // never turned: a click
  const int n = std::min(kPaceTurns, kept() - 1);
  const double pace = (back(0).time - back(n).time) / n;
  const double allowed = std::min(kLongestMovingRest, std::max(kMovingRest, kMovingBeats * pace));
  return time - back(0).time <= allowed;
}

// Turns are added from the latest back until the samples they lie between span kRateStretch;
// a sample's angle is the turn since the one before it.
float FlingTracker::rate() const {
  if (count_ < 2) return 0;
  double angle = 0;
  int i = 0;
  while (i + 1 < kept()) {
    angle += back(i).angle;
    ++i;
    if (back(0).time - back(i).time >= kRateStretch) break;
  }
  const double stretch = std::max(back(0).time - back(i).time, kShortestStretch);
  return static_cast<float>(angle / stretch);
}
