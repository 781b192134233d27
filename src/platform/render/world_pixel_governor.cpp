#include "platform/render/world_pixel_governor.h"

#include <algorithm>

namespace grocer {

int64_t WorldPixelGovernor::Frame(double seconds) {
  if (++framesSeen_ <= kWarmUpFrames || seconds <= 0 || seconds >= kStall) return budget_;
  ++frames_;
  seconds_ += seconds;
  if (seconds_ < kWindow) return budget_;
  const double rate = frames_ / seconds_;
  frames_ = 0;
  seconds_ = 0;
  if (rate < kSlowRate) {
    budget_ = std::max(least_, budget_ * 4 / 5);
    steadyWindows_ = 0;
  } else if (rate >= kSteadyRate && ++steadyWindows_ >= kSteadyWindows) {
    budget_ = std::min(most_, budget_ * 11 / 10);
    steadyWindows_ = 0;
  } else if (rate < kSteadyRate) {
    steadyWindows_ = 0;
  }
  return budget_;
}

}  // namespace grocer
