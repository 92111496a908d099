// fling.h - whether letting go of the arcball flings it, and how fast it then spins: judged
// from when the panel's frames saw the drag's press and turns. Pure: no GL, no Dear ImGui.
//
// The motion of a drag does not always come at a desktop mouse's pace. Through the browser page
// (noVNC, x11vnc) and under WebDriver a drag's steps may arrive a quarter second apart, and the
// release as long after the last step, though the hand never stopped. So a rest before the
// release is measured against the drag's own pace as well as against a fixed time.
#pragma once

class FlingTracker {
 public:
  // A rest before the release of at most this counts as moving, whatever the drag's pace.
  static constexpr double kMovingRest = 0.1;
  // ... and so does one of at most kMovingBeats beats of the drag's pace (its mean time between
  // its last kPaceTurns turns), up to kLongestMovingRest: a rest longer than that is a stop.
  static constexpr double kMovingBeats = 2.0;
  static constexpr int kPaceTurns = 4;
  static constexpr double kLongestMovingRest = 0.5;
  // The rate is the turn over the last stretch of the drag at least this long (or all of it).
  static constexpr double kRateStretch = 0.1;
  // Events that reach the panel together were made within a frame of each other as far as it can
  // tell: no stretch counts as shorter than this.
  static constexpr double kShortestStretch = 1.0 / 60.0;

  // A drag starts at time (seconds, any clock that only goes forward); the last one is forgotten.
  void press(double time);
  // The ball turned by angle (radians) at time.
  void turned(double time, float angle);
  // Whether a release at time is made while moving.
  bool moving_at(double time) const;
  // Radians per second over the drag's last stretch; 0 before any turn.
  float rate() const;

 private:
  static constexpr int kKept = 32;  // samples enough for a stretch of kRateStretch at 300 Hz
  // The press and the turns after it, oldest first, the last kKept of them in a ring.
  struct Sample {
    double time;
    float angle;
  };
  const Sample& back(int i) const { return samples_[(count_ - 1 - i) % kKept]; }  // 0: latest
  int kept() const { return count_ < kKept ? count_ : kKept; }

  Sample samples_[kKept] = {};
  int count_ = 0;  // samples since the press, the press included; 0 before any press
};
