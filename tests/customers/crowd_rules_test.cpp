// Crowd limits, spawn timing and entrances.
#include "customers/crowd_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "platform/random.h"

namespace grocer {
namespace {

// Checks the arithmetic behind the crowd: how many customers a demand level allows, how long to
// wait between spawns and which entrance to use. The rules take their random draw as an argument,
// so a test can pass a fixed draw for an exact result or the seeded generator to look at many
// results at once.
TEST(CrowdRules, LimitsFollowTheDemandLevel) {
  struct Case {
    int level, schedule, cap;
  };
  // The two limits are level + 2 and level + 4, so level 6 gives 8 and 10. At kTop - 3 the first
  // still fits, as kTop - 1, while the second would overflow and is held at kTop.
  constexpr int kTop = std::numeric_limits<int>::max();
  // A damaged save's level holds at the top of int instead of wrapping to a negative limit.
  for (Case c : {Case{0, 2, 4}, Case{1, 3, 5}, Case{6, 8, 10}, Case{kTop - 3, kTop - 1, kTop}, Case{kTop, kTop, kTop}}) {
    EXPECT_EQ(MaxCustomers(c.level), c.schedule) << c.level;
    EXPECT_EQ(MaxMaxCustomer(c.level), c.cap) << c.level;
  }
}

TEST(CrowdRules, ThePeriodIsEveryFrameUntilSomeoneIsPendingThenANestedDraw) {
  std::vector<std::pair<float, float>> asked;
  auto draw = [&](float a, float b) {
    asked.push_back({a, b});
    return b;  // the top of each range
  };
  EXPECT_EQ(SpawnPeriod(0, 2, 10, draw), 0);
  EXPECT_EQ(SpawnPeriod(-1, 2, 10, draw), 0) << "a counter below zero still checks every frame";
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(SpawnPeriod(1, 2, 10, draw), 10);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], std::make_pair(2.0f, 10.0f)) << "the inner draw sets the outer draw's top";
  EXPECT_EQ(asked[1], std::make_pair(2.0f, 10.0f));

  Random::InitState(5);
  double sum = 0;
  // The inner draw averages 6 and becomes the outer top, so the outer draw averages (2 + 6) / 2 =
  // 4. The bound of 5.5 lies between that and a plain draw's 6.
  for (int i = 0; i < 2000; ++i) sum += SpawnPeriod(3, 2, 10, [](float a, float b) { return Random::Range(a, b); });
  EXPECT_LT(sum / 2000, 5.5) << "nested draws favour short periods (a plain draw averages 6)";
}

TEST(CrowdRules, ADelayOnlyWhenSomeoneIsPending) {
  auto top = [](float, float b) { return b; };
  EXPECT_EQ(SpawnDelay(1, 2, 10, top), 10);
  EXPECT_EQ(SpawnDelay(0, 2, 10, top), 0);
}

TEST(CrowdRules, EntrancesOpenWithTheAreaLevel) {
  Random::InitState(9);
  auto draw = [](int a, int b) { return Random::Range(a, b); };
  std::set<int> atZero, atTwo;
  for (int i = 0; i < 300; ++i) {
    atZero.insert(EntranceIndex(0, 3, draw));
    atTwo.insert(EntranceIndex(2, 3, draw));
  }
  EXPECT_EQ(atZero, (std::set<int>{0}));
  EXPECT_EQ(atTwo, (std::set<int>{0, 1, 2}));
  // Area level 4 asks for a draw from 0 up to but not including 5. The draw gives 4, which is then
  // held at the last index, 1.
  EXPECT_EQ(EntranceIndex(4, 2, [](int, int b) { return b - 1; }), 1) << "too few entrances: the last one";
  EXPECT_EQ(EntranceIndex(0, 0, draw), -1);
  int askedTop = 0;
  EXPECT_EQ(EntranceIndex(std::numeric_limits<int>::max(), 2, [&](int, int b) { return askedTop = b, b - 1; }), 1);
  EXPECT_EQ(askedTop, std::numeric_limits<int>::max()) << "the highest area level does not wrap";
}

}  // namespace
}  // namespace grocer
