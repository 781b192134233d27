// Waking staff, for each kind the staff scene hires: the slap raises the wake notification once,
// only for a worker that was asleep; putting a worker to sleep at once (as the waking quest does)
// sleeps it exactly as its timer would, and does nothing to a worker that is not hired.
#include <gtest/gtest.h>

#include "support/staff_fixture.h"

namespace grocer {
namespace {

struct WakeCase {
  const char* name;
  void (*hire)(testing::StaffTest&);
  Worker& (*worker)(testing::StaffTest&);
};
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class WorkerWake : public testing::StaffTest, public ::testing::WithParamInterface<WakeCase> {
 public:
  using StaffTest::cashier;
  using StaffTest::hauler;
  using StaffTest::HireCashierInSave;
  using StaffTest::HireHaulerInSave;
};

TEST_P(WorkerWake, ASlapWakesItAndTellsListenersOnceOnlyWhenItWasAsleep) {
  options.customers = false;
  OpenStore();
  GetParam().hire(*this);
  LoadStaff();
  Step();
  Worker& worker = GetParam().worker(*this);
  int woken = 0;
  worker.OnWakeUp().Add([&] { ++woken; });

  worker.WakeUp();
  EXPECT_EQ(woken, 0) << "an awake worker was not woken";

  worker.FallAsleep();
  EXPECT_TRUE(worker.sleep);
  EXPECT_TRUE(worker.sleepBadge && worker.sleepBadge->activeSelf()) << "asleep as if its day had run out";
  const float awakeFor = worker.currentSleep;
  StepSeconds(2);
  EXPECT_EQ(worker.currentSleep, awakeFor) << "the timer stands still";
  worker.FallAsleep();  // asleep already: nothing changes

  WalkUpTo(worker);
  ASSERT_TRUE(StepUntil([&] { return !worker.sleep; }, 1.5));
  EXPECT_EQ(woken, 1);
  PlayerAway();
  StepSeconds(1);
  EXPECT_EQ(woken, 1) << "one slap, one wake-up";
}

TEST_P(WorkerWake, ANotHiredWorkerDoesNotFallAsleep) {
  options.customers = false;
  OpenStore();
  LoadStaff();
  Worker& worker = GetParam().worker(*this);
  worker.FallAsleep();
  EXPECT_FALSE(worker.sleep);
}

const WakeCase kWakeCases[] = {
    {"Cashier", [](testing::StaffTest& t) { static_cast<WorkerWake&>(t).HireCashierInSave(); },
     [](testing::StaffTest& t) -> Worker& { return static_cast<WorkerWake&>(t).cashier(); }},
    {"Hauler", [](testing::StaffTest& t) { static_cast<WorkerWake&>(t).HireHaulerInSave(); },
     [](testing::StaffTest& t) -> Worker& { return static_cast<WorkerWake&>(t).hauler(); }},
};
INSTANTIATE_TEST_SUITE_P(Kinds, WorkerWake, ::testing::ValuesIn(kWakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer
