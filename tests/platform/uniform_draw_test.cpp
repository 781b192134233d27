// The game's own uniform draws give, from the same engine stream, exactly the numbers GNU
// libstdc++'s distributions give: saved runs and fixed-seed dumps of the desktop build stay as
// they were, and a build on another standard library draws the same game.
#include "platform/uniform_draw.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace grocer {
namespace {

#if defined(__GLIBCXX__)
TEST(UniformDraw, IntegersMatchTheGnuDistributionOverManySpans) {
  struct Span {
    int min, max;
  };
  const Span spans[] = {
      {0, 0},
      {0, 1},
      {0, 2},
      {-5, 5},
      {3, 9},
      {0, 99},
      {0, 999'999},
      {-1000, 1'000'000},
      // Spans where the low half is often biased and draws repeat.
      {0, 0x7FFFFFFE},
      {0, 0x60000000},
      {-0x40000000, 0x50000000},
      {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
      {std::numeric_limits<int>::min(), 0},
      {1, std::numeric_limits<int>::max()},
  };
  for (const Span& span : spans) {
    for (uint32_t seed : {1u, 3u, 12345u}) {
      std::mt19937 ours(seed), theirs(seed);
      std::uniform_int_distribution<int> gnu(span.min, span.max);
      for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(UniformInt(ours, span.min, span.max), gnu(theirs))
            << "span " << span.min << ".." << span.max << ", seed " << seed << ", draw " << i;
      EXPECT_EQ(ours(), theirs()) << "both used as many draws";
    }
  }
}

TEST(UniformDraw, UnitFloatsMatchTheGnuDistributionOnBothEngines) {
  std::mt19937 ours(7), theirs(7);
  std::minstd_rand oursParticles(0x9E3779B9u), theirsParticles(0x9E3779B9u);
  std::uniform_real_distribution<float> gnu(0.0f, 1.0f);
  for (int i = 0; i < 200000; ++i) {
    ASSERT_EQ(UniformUnitFloat(ours), gnu(theirs)) << "mt19937 draw " << i;
    ASSERT_EQ(UniformUnitFloat(oursParticles), gnu(theirsParticles)) << "minstd_rand draw " << i;
  }
}
#endif

// Draws that round up to 1 in float are kept below 1, as the distribution promises.
struct TopDrawEngine {
  using result_type = uint32_t;
  static constexpr uint32_t min() { return 0; }
  static constexpr uint32_t max() { return 0xFFFFFFFFu; }
  uint32_t operator()() { return 0xFFFFFFFFu; }
};

TEST(UniformDraw, UnitFloatStaysBelowOne) {
  TopDrawEngine top;
  EXPECT_LT(UniformUnitFloat(top), 1.0f);
  EXPECT_EQ(UniformUnitFloat(top), std::nextafter(1.0f, 0.0f));
}

}  // namespace
}  // namespace grocer
