// The worker's arithmetic: the awake time drawn around the energy value, and how a save whose
// hire flags disagree or hold nonsense is settled.
#include "staff/worker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace grocer {
namespace {

// One draw of the awake limit. `unit` is the random draw from 0 to 1, spread over ten seconds
// either side of `energy`: 60 with 0 gives 50, with 1 gives 70.
struct LimitCase {
  const char* name;
  float energy, unit, expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class AwakeLimitTable : public ::testing::TestWithParam<LimitCase> {};

TEST_P(AwakeLimitTable, DrawsTenSecondsEitherSideOfTheEnergyValue) {
  const LimitCase& c = GetParam();
  // A NaN result equals nothing, so the cases that feed in NaN also fail if it leaks through to
  // the limit.
  EXPECT_FLOAT_EQ(AwakeLimit(c.energy, c.unit), c.expected);
}

constexpr float kNaNTime = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfTime = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Worker, AwakeLimitTable,
    ::testing::Values(LimitCase{"Energy60Lowest", 60, 0, 50}, LimitCase{"Energy60Highest", 60, 1, 70},
                      LimitCase{"Energy60Middle", 60, 0.5f, 60},
                      // Below ten seconds the draw may be negative: asleep on the first awake frame.
                      LimitCase{"Energy5CanBeNegative", 5, 0, -5},
                      LimitCase{"EnergyNotANumberUsesTheFallback", kNaNTime, 0.5f, Worker::kFallbackEnergy},
                      LimitCase{"EnergyInfiniteUsesTheFallback", kInfTime, 1, Worker::kFallbackEnergy + 10},
                      LimitCase{"DrawNotANumberIsTheMiddle", 30, kNaNTime, 30},
                      LimitCase{"DrawOutsideZeroToOneIsClamped", 30, 7, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit itself counts as run out: 50 of 50 is up, 49.9 is not. A limit of -5 is already passed
// after one frame of about 0.016 seconds.
TEST(WorkerAwakeTime, RunsOutAtTheLimitAndANegativeLimitAtOnce) {
  EXPECT_FALSE(AwakeTimeUp(49.9f, 50));
  EXPECT_TRUE(AwakeTimeUp(50, 50));
  EXPECT_TRUE(AwakeTimeUp(0.016f, -5));
}

// `zone` and `worker` are the two saved flags going in; the four booleans are the expected
// outcome. The write fields tell which flag has to be saved again.
struct HireCase {
  const char* name;
  SavedFlag zone, worker;
  bool hired, consistent, writeZone, writeWorker;
};
void PrintTo(const HireCase& c, std::ostream* os) { *os << c.name; }

class HireFlagTable : public ::testing::TestWithParam<HireCase> {};

TEST_P(HireFlagTable, IsSettledOneWay) {
  const HireCase& c = GetParam();
  HireRecord r = ReconcileHire(c.zone, c.worker);
  EXPECT_EQ(r.hired, c.hired);
  EXPECT_EQ(r.consistent, c.consistent);
  EXPECT_EQ(r.writeZone, c.writeZone);
  EXPECT_EQ(r.writeWorker, c.writeWorker);
}

constexpr SavedFlag kAbsent{};
constexpr SavedFlag Int(int v) { return {SavedFlag::Kind::Int, v}; }
// The value is 0, so it is the kind alone that makes this flag nonsense: paired with an absent
// flag it is inconsistent, while two absent flags are not.
constexpr SavedFlag kFloat{SavedFlag::Kind::Other, 0};

// A flag of exactly 1 on either side means hired, and the other flag is then rewritten if it
// disagrees: 1 and 7 rewrite the worker flag, 7 and 1 the zone flag. Without a 1 the worker is not
// hired and nothing is written, even when the flags are nonsense, as with 0 and 7.
INSTANTIATE_TEST_SUITE_P(
    Worker, HireFlagTable,
    ::testing::Values(HireCase{"NewStore", kAbsent, kAbsent, false, true, false, false},
                      HireCase{"Hired", Int(1), Int(1), true, true, false, false},
                      HireCase{"NotHired", Int(0), Int(0), false, true, false, false},
                      HireCase{"WorkerFlagSeven", Int(0), Int(7), false, false, false, false},
                      HireCase{"BoughtZoneWorkerFlagSeven", Int(1), Int(7), true, false, false, true},
                      HireCase{"ZoneFlagSevenWorkerHired", Int(7), Int(1), true, false, true, false},
                      HireCase{"WorkerFlagAFloat", kAbsent, kFloat, false, false, false, false},
                      HireCase{"BoughtZoneWorkerFlagLost", Int(1), kAbsent, true, false, false, true},
                      HireCase{"WorkerHiredZoneFlagLost", kAbsent, Int(1), true, false, true, false},
                      HireCase{"NegativeFlags", Int(-1), Int(-1), false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer
