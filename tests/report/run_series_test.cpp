// What a balance report keeps of a run: income per minute over a trailing minute, milestones
// noted once, and a last sample that replaces one taken at the same moment.
#include "report/run_series.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace grocer {
namespace {

// Gives one sample per total, at 0, 10, 20 seconds and so on. The totals are running sums since
// the start of the run, not what was earned in each ten seconds.
std::vector<RunSample> IncomeEveryTenSeconds(std::initializer_list<double> totals) {
  std::vector<RunSample> samples;
  double t = 0;
  for (double total : totals) {
    RunSample s;
    s.seconds = t;
    s.incomeTotal = total;
    samples.push_back(s);
    t += 10;
  }
  return samples;
}

struct SeriesIncomeCase {
  const char* what;
  std::vector<RunSample> earlier;
  double incomeTotal, seconds, perMinute;
};
void PrintTo(const SeriesIncomeCase& c, std::ostream* os) { *os << c.what; }

class IncomePerMinuteCase : public ::testing::TestWithParam<SeriesIncomeCase> {};

TEST_P(IncomePerMinuteCase, SpreadsTheLastMinutesIncome) {
  const SeriesIncomeCase& c = GetParam();
  EXPECT_NEAR(IncomePerMinute(c.earlier, c.incomeTotal, c.seconds), c.perMinute, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncomePerMinuteCase,
    ::testing::Values(SeriesIncomeCase{"the first sample", {}, 0, 0, 0},
                      SeriesIncomeCase{"half a minute in, counted from the start", IncomeEveryTenSeconds({0, 20, 40}),
                                       60, 30, 120},
                      SeriesIncomeCase{"a full minute back",
                                       IncomeEveryTenSeconds({0, 0, 0, 100, 100, 100, 100, 100, 100}), 400, 90, 300},
                      SeriesIncomeCase{"nothing earned in the last minute",
                                       IncomeEveryTenSeconds({0, 50, 50, 50, 50, 50, 50, 50}), 50, 80, 0},
                      SeriesIncomeCase{"the end of a run between samples",
                                       IncomeEveryTenSeconds({0, 10, 20, 30, 40, 50, 60}), 65, 65, 60}),
    grocer::testing::NameFromWhat());

TEST(RunSeries, NotesEachLevelOnlyTheFirstTimeItIsReached) {
  std::vector<Milestone> reached;
  RunSeries::NoteFirst(reached, 0, 0);
  RunSeries::NoteFirst(reached, 1, 12);
  RunSeries::NoteFirst(reached, 0, 20);  // a stage gone back to is no new milestone
  RunSeries::NoteFirst(reached, 1, 30);
  // Four notes leave two entries, and level 1 keeps its first time of 12 rather than the later 30.
  ASSERT_EQ(reached.size(), 2u);
  EXPECT_EQ(reached[1].level, 1);
  EXPECT_EQ(reached[1].seconds, 12);
}

TEST(RunSeries, ALastSampleAtTheTimeOfTheNewestReplacesIt) {
  RunSeries series;
  RunSample at10;
  at10.seconds = 10;
  at10.balance = 5;
  series.Add(at10);
  RunSample end = at10;
  // As a double this differs from 10, so the newest sample has to be matched with a tolerance; an
  // exact comparison would keep two points for one moment.
  end.seconds = 10 + 1e-9;
  end.balance = 7;
  series.Add(end);
  ASSERT_EQ(series.samples.size(), 1u);
  EXPECT_EQ(series.samples.back().balance, 7);
  // Half a second is a real gap, so the tolerance must not swallow it and the sample is appended.
  end.seconds = 10.5;
  series.Add(end);
  EXPECT_EQ(series.samples.size(), 2u);
}

}  // namespace
}  // namespace grocer
