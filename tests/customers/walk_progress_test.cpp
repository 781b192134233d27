// Noticing a customer that no longer gets closer to where it walks.
#include "customers/walk_progress.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace grocer {
namespace {

using Step = WalkProgress::Step;

// Feeds WalkProgress a remaining distance frame by frame and checks when it reports a gain, a
// stall or plain walking. The table walks at a constant speed and counts the stalls. The single
// tests cover what a gain, a new destination, a path still being planned and a new plan do to the
// best distance and the stall count.
struct ProgressCase {
  const char* name;
  float startRemaining;
  float gainPerSecond;  // world units closer each second
  float seconds;        // of walking fed in 60 frames a second
  int stalls;           // stalls reported over that time
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class WalkProgressCases : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(WalkProgressCases, StallsOnlyWithoutProgress) {
  const ProgressCase& c = GetParam();
  WalkProgress progress;
  int stalls = 0;
  float remaining = c.startRemaining;
  // Whole frames are fed in: 2.4 s is 144 frames and stays just short of a stall, while 2.6 s is
  // 156 frames and includes one.
  for (int frame = 0; frame < static_cast<int>(c.seconds * 60); ++frame) {
    remaining -= c.gainPerSecond / 60;
    if (progress.Update(remaining, 1.0f / 60) == Step::Stalled) ++stalls;
  }
  EXPECT_EQ(stalls, c.stalls);
}

// The stall cases place one stall about every 2.5 s without enough gain. In that time 0.05 units a
// second add up to 0.125, which counts as progress, while 0.01 a second gives 0.025, which does
// not.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkProgressCases,
    ::testing::Values(ProgressCase{"WalkingAtSpeed", 20, 2.6f, 6, 0},
                      ProgressCase{"CreepingJustFastEnough", 5, 0.05f, 6, 0},
                      ProgressCase{"StoodShortOfTheSpot", 0.3f, 0, 2.4f, 0},
                      ProgressCase{"StoodShortForAStall", 0.3f, 0, 2.6f, 1},
                      ProgressCase{"StoodShortForTwoStalls", 0.3f, 0, 5.1f, 2},
                      ProgressCase{"TooSlowToCount", 5, 0.01f, 5.1f, 2}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

TEST(WalkProgress, AGainClearsTheStallsAndARestartForgetsTheDistance) {
  WalkProgress progress;
  progress.Update(1, 0.1f);
  // These 3 s are enough for one stall and too short for a second.
  for (int i = 0; i < 30; ++i) progress.Update(1, 0.1f);
  EXPECT_EQ(progress.stalls(), 1);
  EXPECT_EQ(progress.Update(0.85f, 0.1f), Step::Gained);
  EXPECT_EQ(progress.stalls(), 0);
  progress.Restart();
  EXPECT_EQ(progress.Update(5, 0.1f), Step::Walking) << "a new destination sets a new best";
  EXPECT_EQ(progress.Update(4.8f, 0.1f), Step::Gained);
}

TEST(WalkProgress, APathBeingPlannedDoesNotCountAsStanding) {
  WalkProgress progress;
  progress.Update(2, 0.1f);
  // These 10 s would hold several stalls if an infinite distance counted as standing still.
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(progress.Update(std::numeric_limits<float>::infinity(), 0.1f), Step::Walking);
}

TEST(WalkProgress, ARePlanKeepsTheStallCountButMeasuresAfresh) {
  WalkProgress progress;
  progress.Update(3, 0.1f);
  for (int i = 0; i < 26; ++i) progress.Update(3, 0.1f);
  ASSERT_EQ(progress.stalls(), 1);
  // The old best of 3 has to go here. Otherwise 3.85 would still be farther than the best and
  // could not count as a gain.
  progress.Replanned();
  EXPECT_EQ(progress.Update(4, 0.1f), Step::Walking) << "the new path may be longer";
  EXPECT_EQ(progress.Update(3.85f, 0.1f), Step::Gained);
}

}  // namespace
}  // namespace grocer
