/*
 * Checks that RoundOf gives the same round number as dividing the time by the round length and
 * flooring, whatever round is offered as a hint. One test feeds it chosen moments with good and
 * bad hints; the other steps through 20000 frames and passes each answer back as the next hint.
 */
#include "platform/tween_round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace grocer {
namespace {

int DividedRound(double seconds, double roundSeconds) { return static_cast<int>(std::floor(seconds / roundSeconds)); }

struct RoundCase {
  std::string name;
  double seconds;
  double roundSeconds;
  // A guess at the answer, which may be too low, too high or negative. The largest int is among
  // the cases, where adding one in int arithmetic would overflow.
  int hint;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

// Moments on and next to round edges, where a shortcut could answer differently from the
// division, with right, off-by-one and wild guesses.
const RoundCase kRoundCases[] = {
    {"Start", 0.0, 1.0, 0},
    {"InsideFirstRound", 0.5, 1.0, 0},
    {"InsideNextRound", 1.5, 1.0, 0},
    {"ExactlyOnEdge", 3.0, 1.0, 2},
    {"JustBelowEdge", std::nextafter(3.0, 0.0), 1.0, 2},
    {"JustAboveEdge", std::nextafter(3.0, 4.0), 1.0, 3},
    {"TenthsSummedBelowEdge", 0.1 + 0.1 + 0.1, 0.3, 0},
    {"SixtiethsToOneRound", 60 * (1.0 / 60), 1.0, 0},
    {"OddLengthOnEdge", 7 * static_cast<double>(1.1f), static_cast<double>(1.1f), 6},
    {"OddLengthNearEdge", std::nextafter(7 * static_cast<double>(1.1f), 0.0), static_cast<double>(1.1f), 6},
    {"GuessTooHigh", 2.5, 1.0, 7},
    {"GuessTooLow", 9.5, 1.0, 1},
    {"NegativeGuess", 0.25, 0.1, -3},
    {"ShortRounds", 12.345, 0.001, 12344},
    {"LongRunOfShortRounds", 86400.0 + 1e-6, 0.25, 345600},
    {"HugeGuess", 5.0, 1.0, 2147483647},
};

class TweenRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(TweenRound, MatchesTheDivision) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(RoundOf(c.seconds, c.roundSeconds, c.hint), DividedRound(c.seconds, c.roundSeconds));
}

INSTANTIATE_TEST_SUITE_P(Edges, TweenRound, ::testing::ValuesIn(kRoundCases),
                         [](const ::testing::TestParamInfo<RoundCase>& info) { return info.param.name; });

// Every frame of long loops of awkward lengths, guessing last frame's round as the game does.
TEST(TweenRoundFrames, MatchesTheDivisionEveryFrame) {
  // The float 1/60 is about 9e-10 longer than the step added below, so after some 1150 frames the
  // gap outgrows the 1e-6 and a frame repeats the round before it.
  for (double length : {static_cast<double>(1.001f), 0.3, static_cast<double>(1.0f / 60), 2.0 / 3}) {
    int round = 0;
    double t = 0;
    for (int frame = 0; frame < 20000; ++frame) {
      t += 1.0 / 60;
      const int expected = DividedRound(t + 1e-6, length);
      round = RoundOf(t + 1e-6, length, round);
      ASSERT_EQ(round, expected) << "length " << length << " frame " << frame;
    }
  }
}

}  // namespace
}  // namespace grocer
