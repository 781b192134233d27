// The world's pixel count follows the frame rate: it shrinks step by step while the frames come
// too slowly, down to its floor, grows back only after the frames have kept up a while, up to its
// cap, and a stall or the first frames of a run change nothing.
#include "platform/render/world_pixel_governor.h"

#include <gtest/gtest.h>

#include <vector>

namespace grocer {
namespace {

constexpr int64_t kMost = 500'000, kLeast = 250'000;

// Plays `seconds` of frames at `rate` a second; the budget after them.
int64_t Play(WorldPixelGovernor& governor, double rate, double seconds) {
  int64_t budget = governor.budget();
  for (int i = 0; i < static_cast<int>(rate * seconds); ++i) budget = governor.Frame(1.0 / rate);
  return budget;
}

WorldPixelGovernor WarmedUp() {
  WorldPixelGovernor governor(kMost, kLeast);
  Play(governor, 60, 2);
  return governor;
}

TEST(WorldPixelGovernor, FollowsTheFrameRateBetweenItsFloorAndItsCap) {
  struct Step {
    const char* what;
    double rate, seconds;
    int64_t budget;
  };
  const std::vector<Step> steps = {
      {"frames keeping up leave the cap", 60, 10, kMost},
      {"half a second too slow: one step down", 40, 0.5, 400'000},
      {"a second more: two more", 40, 1, 256'000},
      {"never below the floor", 30, 5, kLeast},
      {"keeping up a while: one step up", 60, 6, 275'000},
      {"a moment too slow puts growing off", 50, 0.5, 250'000},
      {"then back up, step by step, to the cap", 60, 60, kMost},
  };
  WorldPixelGovernor governor = WarmedUp();
  for (const Step& step : steps) EXPECT_EQ(Play(governor, step.rate, step.seconds), step.budget) << step.what;
}

TEST(WorldPixelGovernor, StallsAndTheFirstFramesChangeNothing) {
  WorldPixelGovernor starting(kMost, kLeast);
  EXPECT_EQ(Play(starting, 10, 5), kMost) << "the first frames, slow while loading";
  WorldPixelGovernor governor = WarmedUp();
  for (int i = 0; i < 20; ++i) governor.Frame(2.0);  // a page in the background
  EXPECT_EQ(Play(governor, 60, 1), kMost);
}

}  // namespace
}  // namespace grocer
