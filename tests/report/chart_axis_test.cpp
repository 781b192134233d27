// The numbers along a report chart's axes: round ticks that cover the data, and short labels.
#include "report/chart_axis.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace grocer {
namespace {

// The first four numbers go into NiceTicks and the last three are the step and axis ends expected
// back. Rows are filled by position, so the order of the members must match the table below.
struct TickCase {
  const char* what;
  double low, high;
  int maxTicks;
  bool whole;
  double step, axisLow, axisHigh;
};
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.what; }

class NiceTicksCase : public ::testing::TestWithParam<TickCase> {};

TEST_P(NiceTicksCase, CoverTheDataWithRoundSteps) {
  const TickCase& c = GetParam();
  AxisTicks t = NiceTicks(c.low, c.high, c.maxTicks, c.whole);
  EXPECT_DOUBLE_EQ(t.step, c.step);
  EXPECT_DOUBLE_EQ(t.low, c.axisLow);
  EXPECT_DOUBLE_EQ(t.high, c.axisHigh);
  ASSERT_FALSE(t.values.empty());
  EXPECT_DOUBLE_EQ(t.values.front(), t.low);
  // The last value may gather rounding on its way up the axis, so it gets a billionth of a step of
  // slack, while the first must equal the low end.
  EXPECT_NEAR(t.values.back(), t.high, t.step * 1e-9);
  // The ends may arrive reversed, as in the row from 10 to 0, so the cover is checked against the
  // smaller and larger of the two.
  EXPECT_LE(t.low, std::min(c.low, c.high));
  EXPECT_GE(t.high, std::max(c.low, c.high));
}

// For 47 to 63 a step of 5 gives 45, 50, 55, 60 and 65, which just uses up the five ticks allowed.
// Flat data still needs an axis with some height: 0 to 0 becomes 0 to 1, in steps of 0.5, or of 1
// when whole numbers are asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, NiceTicksCase,
    ::testing::Values(TickCase{"balance to 1234", 0, 1234, 5, false, 500, 0, 1500},
                      TickCase{"a ten minute run", 0, 10, 7, false, 2, 0, 10},
                      TickCase{"popularity 47 to 63", 47, 63, 5, false, 5, 45, 65},
                      TickCase{"a balance that never moved from 0", 0, 0, 5, false, 0.5, 0, 1},
                      TickCase{"a flat balance of 300", 300, 300, 5, false, 20, 260, 340},
                      TickCase{"stage 0 to 2 counts whole", 0, 2, 5, true, 1, 0, 2},
                      TickCase{"a flat stage 0 counts whole", 0, 0, 5, true, 1, 0, 1},
                      TickCase{"reversed ends", 10, 0, 6, false, 2, 0, 10},
                      TickCase{"below zero", -30, 70, 5, false, 50, -50, 100}),
    grocer::testing::NameFromWhat());

TEST(TickLabel, ShowsTheDecimalsAndTheSuffixTheStepNeeds) {
  struct Case {
    double value, step;
    const char* label;
  };
  // The step shapes the label as much as the value does: 1500 on a step of 500 is written out in
  // full, while 2000 on a step of 1000 shortens to 2k.
  for (const Case& c : {Case{0, 500, "0"}, Case{1500, 500, "1500"}, Case{2000, 1000, "2k"}, Case{2500000, 500000, "2.5M"},
                        Case{20, 5, "20"}, Case{2.5, 0.5, "2.5"}, Case{0.25, 0.05, "0.25"}, Case{-50, 50, "-50"}})
    EXPECT_EQ(TickLabel(c.value, c.step), c.label) << c.value << " step " << c.step;
}

TEST(TimeAxis, CountsMinutesOnceARunIsLongerThanThreeMinutes) {
  EXPECT_EQ(TimeAxisFor(45).divisor, 1);
  // Exactly 180 seconds still counts in seconds; 1200 is divided by 60 and reads as 20 minutes.
  EXPECT_EQ(TimeAxisFor(180).divisor, 1);
  EXPECT_EQ(TimeAxisFor(1200).divisor, 60);
  EXPECT_STREQ(TimeAxisFor(1200).label, "run time (min)");
}

}  // namespace
}  // namespace grocer
