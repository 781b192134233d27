// How many crates and baskets each carrier may hold.
#include "player/carry_capacity.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace grocer {
namespace {

struct PileCase {
  const char* who;
  int level;
  bool boost;
  int largestPile;  ///< the pile it stops growing at
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const PileCase& c, std::ostream* os) {
  *os << c.who << " at level " << c.level << (c.boost ? ", boosted" : "") << ": " << c.largestPile;
}

// Largest pile a carrier builds by asking before every pick-up.
int LargestPile(const PileCase& c) {
  int held = 0;
  auto mayTake = [&] {
    std::string who = c.who;
    if (who == "player crates") return PlayerMayTakeCrate(held, c.level, c.boost);
    if (who == "player baskets") return PlayerMayTakeBascet(held, c.level);
    return HaulerMayTakeCrate(held, c.level);
  };
  while (held < 100 && mayTake()) ++held;
  return held;
}

class CarryCapacity : public ::testing::TestWithParam<PileCase> {};

TEST_P(CarryCapacity, StopsAtTheLargestPile) { EXPECT_EQ(LargestPile(GetParam()), GetParam().largestPile); }

INSTANTIATE_TEST_SUITE_P(Table, CarryCapacity,
                         ::testing::Values(PileCase{"player crates", 0, false, 1}, PileCase{"player crates", 2, false, 3},
                                           PileCase{"player crates", 0, true, 5}, PileCase{"player crates", 2, true, 7},
                                           PileCase{"player baskets", 0, false, 1},
                                           PileCase{"player baskets", 2, false, 7},
                                           PileCase{"player baskets", 2, true, 7},  // the boost is for crates only
                                           PileCase{"hauler crates", 0, false, 1}, PileCase{"hauler crates", 3, false, 4}),
                         [](const ::testing::TestParamInfo<PileCase>& info) {
                           const PileCase& c = info.param;
                           return testing::CaseName(c.who) + "Level" + std::to_string(c.level) + (c.boost ? "Boosted" : "");
                         });

}  // namespace
}  // namespace grocer
