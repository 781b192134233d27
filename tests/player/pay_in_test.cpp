// Paying into a purchase zone: the balance and the amount owed over the one-second payment.
#include "player/pay_in.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace grocer {
namespace {

struct PayCase {
  const char* what;
  float balance;
  int need;
  double u;
  int balanceAfter, owedAfter;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const PayCase& c, std::ostream* os) { *os << c.what; }

class PayInArithmetic : public ::testing::TestWithParam<PayCase> {};

TEST_P(PayInArithmetic, MovesBalanceAndDebtTogether) {
  const PayCase& c = GetParam();
  PayInPlan plan = PayInPlan::Make(c.balance, c.need);
  EXPECT_EQ(plan.BalanceAt(c.u), c.balanceAfter) << c.what;
  EXPECT_EQ(plan.OwedAt(c.u), c.owedAfter) << c.what;
  // What leaves the balance arrives in the zone, up to the rounding of each side.
  EXPECT_NEAR(plan.BalanceAt(c.u) - plan.OwedAt(c.u), plan.balanceFrom - c.need, 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PayInArithmetic,
    ::testing::Values(PayCase{"75 into 100, done", 75, 100, 1.0, 0, 25},
                      PayCase{"75 into 100, half-way rounds halves to even", 75, 100, 0.5, 38, 62},
                      PayCase{"30 into 100, done", 30, 100, 1.0, 0, 70},
                      PayCase{"500 into 100, done", 500, 100, 1.0, 400, 0},
                      PayCase{"500 into 100, a quarter", 500, 100, 0.25, 475, 75},
                      PayCase{"fractions of the balance are not paid", 99.9f, 100, 1.0, 0, 1},
                      PayCase{"no money moves nothing", 0, 100, 0.7, 0, 100},
                      PayCase{"a price of 0", 40, 0, 0.0, 40, 0},
                      PayCase{"time past the end stays at the end", 75, 100, 1.3, 0, 25},
                      PayCase{"before the start", 75, 100, -0.2, 75, 100}), grocer::testing::NameFromWhat());

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(2.51), 3);
  EXPECT_EQ(RoundHalfEven(-1.5), -2);
  EXPECT_EQ(RoundHalfEven(7.49), 7);
}

}  // namespace
}  // namespace grocer
