// WalkProgress: notices a customer that has stopped getting closer to where it is walking (held
// up by another customer, or stopped a little short of its spot). Fed the distance still to walk
// every frame; it reports a stall once that distance has not shrunk for a few seconds.
#pragma once

#include <limits>

namespace grocer {

class WalkProgress {
 public:
  static constexpr float kMinGain = 0.1f;       ///< world units closer that count as progress
  static constexpr float kStallSeconds = 2.5f;  ///< seconds without progress that make a stall

  enum class Step { Walking, Gained, Stalled };

  // `remaining`: world units still to walk; `seconds`: the frame's time. Gained when the walker
  // came kMinGain closer than ever since the last gain; Stalled once per kStallSeconds without.
  Step Update(float remaining, float seconds);
  // A new destination: everything starts afresh.
  void Restart();
  // The same destination planned anew: distances start afresh, the stalls so far still count.
  void Replanned();
  int stalls() const { return stalls_; }  ///< stalls in a row since the last gain or restart
  float stillSeconds() const { return still_; }

 private:
  float best_ = std::numeric_limits<float>::infinity();
  float still_ = 0;
  int stalls_ = 0;
};

}  // namespace grocer
