// WorldPixelGovernor: the number of pixels the world is drawn with (see world_resolution.h), set
// from how fast the frames come, as phone games do: fewer pixels while the frames come too slowly
// for the display, more again after the frames have kept up a while, between a floor and a cap.
// Single long frames (a page in the background, a stall while loading) do not count.
#pragma once

#include <cstdint>

namespace grocer {

class WorldPixelGovernor {
 public:
  WorldPixelGovernor(int64_t most, int64_t least) : most_(most), least_(least), budget_(most) {}

  // One frame's length, seconds since the frame before; the budget for the next frame.
  int64_t Frame(double seconds);
  int64_t budget() const { return budget_; }

  static constexpr double kWindow = 0.5;       ///< seconds of frames judged together
  static constexpr double kSlowRate = 55;      ///< frames a second below which the world shrinks
  static constexpr double kSteadyRate = 58.5;  ///< at or above which it may grow again...
  static constexpr int kSteadyWindows = 10;    ///< ...after this many windows in a row
  static constexpr double kStall = 0.25;       ///< a frame this long is a stall, not a rate
  static constexpr int kWarmUpFrames = 60;     ///< the first frames (compiling, loading) do not count

 private:
  int64_t most_, least_, budget_;
  int frames_ = 0, framesSeen_ = 0, steadyWindows_ = 0;
  double seconds_ = 0;
};

}  // namespace grocer
