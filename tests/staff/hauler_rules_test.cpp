// Which shelf a hauler fills next, and how many crates it takes per trip.
#include "staff/hauler_rules.h"

#include <gtest/gtest.h>

namespace grocer {
namespace {

// The shelf is given as plain values, so the rule can be checked without a store or a hauler in
// it.
struct NeedCase {
  const char* name;
  ShelfNeed shelf;
  bool qualifies;
};
void PrintTo(const NeedCase& c, std::ostream* os) { *os << c.name; }

class ShelfNeedTable : public ::testing::TestWithParam<NeedCase> {};

TEST_P(ShelfNeedTable, QualifiesAtHalfFullOrLess) { EXPECT_EQ(ShelfNeedsHauler(GetParam().shelf), GetParam().qualifies); }

// The values run: visible, zone bought, being filled, products showing, slots, every point taken.
// With 7 slots half is 3.5, so 3 showing qualifies and 4 does not. The rows that show 0 of 6 are
// empty enough, so a refusal there comes from the one flag that differs. With no slots, 0 of 0
// would pass as half full and has to be refused separately.
INSTANTIATE_TEST_SUITE_P(
    Hauler, ShelfNeedTable,
    ::testing::Values(NeedCase{"EightShowingFour", {true, true, false, 4, 8, false}, true},
                      NeedCase{"EightShowingFive", {true, true, false, 5, 8, false}, false},
                      NeedCase{"SevenShowingThree", {true, true, false, 3, 7, false}, true},
                      NeedCase{"SevenShowingFour", {true, true, false, 4, 7, false}, false},
                      NeedCase{"Empty", {true, true, false, 0, 6, false}, true},
                      NeedCase{"Hidden", {false, true, false, 0, 6, false}, false},
                      NeedCase{"ZoneNotBought", {true, false, false, 0, 6, false}, false},
                      NeedCase{"BeingFilled", {true, true, true, 0, 6, false}, false},
                      NeedCase{"EveryPointTaken", {true, true, false, 0, 6, true}, false},
                      // Nothing to fill: chosen, it would hold the hauler there for good.
                      NeedCase{"NoSlots", {true, true, false, 0, 0, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HaulerChoice, TakesTheShelfShowingFewestProductsAndTheFirstOnATie) {
  ShelfNeed three{true, true, false, 3, 6, false}, one{true, true, false, 1, 6, false};
  ShelfNeed full{true, true, false, 6, 6, false};
  // The result is a position in the list, and -1 means no shelf qualifies, which also covers an
  // empty list.
  EXPECT_EQ(ChooseShelfForHauler({three, one}), 1);
  // Both ends show 1 product; a later shelf has to show strictly fewer to win, so position 0 stays
  // chosen.
  EXPECT_EQ(ChooseShelfForHauler({one, three, one}), 0);
  EXPECT_EQ(ChooseShelfForHauler({full, full}), -1);
  EXPECT_EQ(ChooseShelfForHauler({}), -1);
}

TEST(HaulerChoice, CarriesLevelPlusOneCrates) {
  EXPECT_EQ(HaulerCapacity(0), 1);
  EXPECT_EQ(HaulerCapacity(2), 3);
  // Level plus one would give -2 here; the floor of 1 keeps the hauler able to carry something
  // even with a bad level.
  EXPECT_EQ(HaulerCapacity(-3), 1);
}

}  // namespace
}  // namespace grocer
