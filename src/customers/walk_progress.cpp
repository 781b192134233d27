#include "customers/walk_progress.h"

#include <cmath>

namespace grocer {

WalkProgress::Step WalkProgress::Update(float remaining, float seconds) {
  if (!std::isfinite(remaining)) {
    // No distance known yet (a path being planned): time does not count against the walker.
    return Step::Walking;
  }
  if (!std::isfinite(best_)) {
    best_ = remaining;
    return Step::Walking;
  }
  if (remaining <= best_ - kMinGain) {
    best_ = remaining;
    still_ = 0;
    stalls_ = 0;
    return Step::Gained;
  }
  still_ += seconds;
  if (still_ < kStallSeconds) return Step::Walking;
  still_ = 0;
  ++stalls_;
  return Step::Stalled;
}

void WalkProgress::Restart() { *this = WalkProgress(); }

void WalkProgress::Replanned() {
  best_ = std::numeric_limits<float>::infinity();
  still_ = 0;
}

}  // namespace grocer
