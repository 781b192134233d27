// What a leaving customer hands back to the shelves.
#include "customers/reservations.h"

#include <gtest/gtest.h>

namespace grocer {
namespace {

// Checks, case by case, how many reserved items each shelf visit returns when a customer leaves. A
// case lists what was reserved and taken per visit, plus the count for a visit not yet closed, and
// the expected returns as pairs of visit index and count.
struct GiveBackCase {
  const char* name;
  std::vector<int> reserved, taken;
  int takenInVisitUnderWay;
  std::vector<std::pair<size_t, int>> back;  // visit, count
};
void PrintTo(const GiveBackCase& c, std::ostream* os) { *os << c.name; }

class ReservationsGiveBack : public ::testing::TestWithParam<GiveBackCase> {};

TEST_P(ReservationsGiveBack, OnlyWhatWasSetAsideAndNotTakenGoesBack) {
  const GiveBackCase& c = GetParam();
  std::vector<std::pair<size_t, int>> got;
  for (const ReservationReturn& r : ReservationsToGiveBack(c.reserved, c.taken, c.takenInVisitUnderWay))
    got.emplace_back(r.visit, r.count);
  EXPECT_EQ(got, c.back);
}

// A visit with no entry in taken uses the separate count if it is the one under way: 4 reserved
// and 1 taken returns 3 for visit 0. With 2 reserved and 5 taken the difference is negative, so
// nothing is returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReservationsGiveBack,
    ::testing::Values(GiveBackCase{"AllVisitsDone", {3, 2}, {3, 2}, 0, {}},
                      GiveBackCase{"LeftBeforeTakingInTheSecondVisit", {3, 2}, {3}, 0, {{1, 2}}},
                      GiveBackCase{"LeftAfterOneOfFourInTheVisitUnderWay", {4}, {}, 1, {{0, 3}}},
                      GiveBackCase{"LeftWithAllTakenButTheVisitNotClosed", {4}, {}, 4, {}},
                      GiveBackCase{"AFinishedVisitThatTookFewer", {1, 4}, {0, 4}, 0, {{0, 1}}},
                      GiveBackCase{"NeverReachedAShelf", {4}, {}, 0, {{0, 4}}},
                      GiveBackCase{"TakenCountsBeyondTheReservationGiveNothingBack", {2}, {}, 5, {}},
                      GiveBackCase{"NoVisits", {}, {}, 0, {}}),
    [](const ::testing::TestParamInfo<GiveBackCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer
