// Which till a finished shopper goes to, and the till's fill bar.
#include "checkout/checkout_choice.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace grocer {
namespace {

// A till is written as customers waiting, distance, and whether it can take another. The expected
// value is an index into the list, or -1 when no till qualifies.
struct ChoiceCase {
  const char* what;
  std::vector<CheckOutCandidate> tills;
  int expected;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.what; }

class TillChoice : public ::testing::TestWithParam<ChoiceCase> {};

// A single comparison covers all three rules, because each later rule matters only when the
// earlier ones tie. With {2, 1} and {1, 9}, the shorter queue at index 1 wins in spite of its
// distance of 9.
TEST_P(TillChoice, FewestThenNearestThenFirst) {
  EXPECT_EQ(ChooseCheckOut(GetParam().tills), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TillChoice,
    ::testing::Values(ChoiceCase{"no tills", {}, -1}, ChoiceCase{"a full queue is never chosen", {{3, 1, false}}, -1},
                      ChoiceCase{"fewest customers wins over distance", {{2, 1, true}, {1, 9, true}}, 1},
                      ChoiceCase{"one each: the nearer", {{1, 6, true}, {1, 2, true}}, 1},
                      ChoiceCase{"equal in everything: the first registered", {{1, 2, true}, {1, 2, true}}, 0},
                      ChoiceCase{"the full one is skipped even when emptier ones are far",
                                 {{0, 1, false}, {2, 8, true}, {2, 5, true}},
                                 2},
                      ChoiceCase{"a worked till wins over an emptier, nearer one nobody works",
                                 {{0, 1, true, false}, {2, 8, true, true}},
                                 1},
                      ChoiceCase{"among worked tills: fewest, then nearest",
                                 {{1, 1, true, true}, {0, 1, true, false}, {1, 0.5f, true, true}},
                                 2},
                      ChoiceCase{"a full worked till leaves the unworked ones",
                                 {{3, 1, false, true}, {1, 4, true, false}, {0, 6, true, false}},
                                 2}),
    grocer::testing::NameFromWhat());

struct TillMoveCase {
  const char* what;
  std::vector<CheckOutCandidate> tills;
  int expected;
};
void PrintTo(const TillMoveCase& c, std::ostream* os) { *os << c.what; }

class TillToMoveTo : public ::testing::TestWithParam<TillMoveCase> {};

TEST_P(TillToMoveTo, IsOnlyAWorkedOneWithRoom) {
  EXPECT_EQ(ChooseCheckOut(GetParam().tills, /*onlyWorked=*/true), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TillToMoveTo,
    ::testing::Values(TillMoveCase{"nobody works any till", {{0, 1, true, false}, {1, 2, true, false}}, -1},
                      TillMoveCase{"the worked till is full", {{3, 1, false, true}, {0, 2, true, false}}, -1},
                      TillMoveCase{"the worked till with room", {{0, 1, true, false}, {2, 9, true, true}}, 1}),
    grocer::testing::NameFromWhat());

// The arguments are the total and the items still left, so 6 and 4 give (6 - 4) / 6. An empty
// order reads 0, and 3 with -1 left would be 4/3 but stops at 1.
TEST(ServeProgress, ReadsTheShareOfItemsScanned) {
  EXPECT_FLOAT_EQ(ServeProgress(6, 5), 1.0f / 6);
  EXPECT_FLOAT_EQ(ServeProgress(6, 4), 2.0f / 6);
  EXPECT_FLOAT_EQ(ServeProgress(6, 0), 1);
  EXPECT_FLOAT_EQ(ServeProgress(0, 0), 0);
  EXPECT_FLOAT_EQ(ServeProgress(3, -1), 1) << "clamped";
}

}  // namespace
}  // namespace grocer
