// Paying into a purchase zone: the balance and the amount owed over the one-second payment.
#include "player/pay_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "support/case_names.h"

namespace grocer {
namespace {

struct PayInCase {
  const char* what;
  float balance;
  int need;
  double u;
  int balanceAfter, owedAfter;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const PayInCase& c, std::ostream* os) { *os << c.what; }

class PayInArithmetic : public ::testing::TestWithParam<PayInCase> {};

TEST_P(PayInArithmetic, MovesBalanceAndDebtTogether) {
  const PayInCase& c = GetParam();
  PayInPlan plan = PayInPlan::Make(c.balance, c.need);
  EXPECT_EQ(plan.BalanceAt(c.u), c.balanceAfter) << c.what;
  EXPECT_EQ(plan.OwedAt(c.u), c.owedAfter) << c.what;
  // What leaves the balance arrives in the zone, up to the rounding of each side.
  EXPECT_NEAR(plan.BalanceAt(c.u) - plan.OwedAt(c.u), plan.balanceFrom - c.need, 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, PayInArithmetic,
                         ::testing::Values(PayInCase{"75 into 100, done", 75, 100, 1.0, 0, 25},
                                           PayInCase{"75 into 100, half-way rounds halves to even", 75, 100, 0.5, 38,
                                                     62},
                                           PayInCase{"30 into 100, done", 30, 100, 1.0, 0, 70},
                                           PayInCase{"500 into 100, done", 500, 100, 1.0, 400, 0},
                                           PayInCase{"500 into 100, a quarter", 500, 100, 0.25, 475, 75},
                                           PayInCase{"fractions of the balance are not paid", 99.9f, 100, 1.0, 0, 1},
                                           PayInCase{"no money moves nothing", 0, 100, 0.7, 0, 100},
                                           PayInCase{"a price of 0", 40, 0, 0.0, 40, 0},
                                           PayInCase{"time past the end stays at the end", 75, 100, 1.3, 0, 25},
                                           PayInCase{"before the start", 75, 100, -0.2, 75, 100}),
                         grocer::testing::NameFromWhat());

// Balances and needs no int can hold, and values a damaged save can hold: the payment moves at
// most what the zone needs and what the balance has, never a negative amount.
struct EdgeCase {
  const char* what;
  float balance;
  int need;
  int paid, owedAfter;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.what; }

class PayInEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PayInEdges, PaysBetweenNothingAndTheNeed) {
  const EdgeCase& c = GetParam();
  PayInPlan plan = PayInPlan::Make(c.balance, c.need);
  EXPECT_EQ(plan.PaidAt(1), c.paid);
  EXPECT_EQ(plan.OwedAt(1), c.owedAfter);
  int before = 0;
  for (double u = 0; u <= 1.0; u += 1.0 / 60) {
    const int paid = plan.PaidAt(u);
    EXPECT_GE(paid, before) << "u " << u;
    EXPECT_LE(paid, c.paid) << "u " << u;
    EXPECT_GE(plan.OwedAt(u), c.owedAfter) << "u " << u;
    EXPECT_LE(plan.OwedAt(u), std::max(c.need, 0)) << "u " << u;
    before = paid;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PayInEdges,
    ::testing::Values(EdgeCase{"ThreeBillion", 3e9f, 150, 150, 0}, EdgeCase{"TwoToThe31", 2147483648.0f, 150, 150, 0},
                      EdgeCase{"TenToThe38", 1e38f, 150, 150, 0},
                      EdgeCase{"Infinite", std::numeric_limits<float>::infinity(), 150, 150, 0},
                      EdgeCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 150, 0, 150},
                      EdgeCase{"NegativeBalanceOwesNoMore", -50, 150, 0, 150},
                      EdgeCase{"NegativePricePaysNothingBack", 200, -1000, 0, 0},
                      EdgeCase{"TheLargestPrice", 1e38f, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0},
                      EdgeCase{"TheLargestPriceFromAHugeOddBalance", 16777215.0f, std::numeric_limits<int>::max(), 16777215,
                               std::numeric_limits<int>::max() - 16777215}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.what); });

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
