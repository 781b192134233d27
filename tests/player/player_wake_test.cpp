// The shopkeeper slapping a sleeping worker awake: it stops, turns to the worker, slaps a quarter
// second later, the worker is hit a quarter second after that and wakes a quarter second later
// still; a second after the slap the shopkeeper walks again.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/staff_fixture.h"

namespace grocer::testing {
namespace {

using PlayerWakeTest = StaffTest;

TEST_F(PlayerWakeTest, TurnsSlapsAndTheWorkerWakesInQuarterSeconds) {
  options.cashierEnergy = 10;  // asleep within 20 seconds
  OpenStore();
  HireCashierInSave();
  LoadStaff();
  ASSERT_TRUE(StepUntil([&] { return cashier().sleep; }, 21));
  Animator& player = *Obj("Player").GetComponent<Animator>();
  Animator& worker = *cashier().myAnimator;
  WalkUpTo(cashier());
  ASSERT_TRUE(StepUntil([&] { return !movement().movementActive; }, 0.2)) << "the touch stops the shopkeeper";
  auto at = [&](double seconds) { StepSeconds(seconds); };
  at(0.2);
  EXPECT_EQ(player.TriggerCount("slap"), 0) << "still turning";
  at(0.1);  // 0.3 s
  EXPECT_EQ(player.TriggerCount("slap"), 1);
  const glm::vec3 toWorker = glm::normalize(cashier().transform().position() - Obj("Player").transform().position());
  EXPECT_GT(glm::dot(Obj("Player").transform().forward(), toWorker), 0.95f) << "facing the worker";
  EXPECT_EQ(worker.TriggerCount("hit"), 0);
  at(0.25);  // 0.55 s
  EXPECT_EQ(worker.TriggerCount("hit"), 1);
  EXPECT_TRUE(cashier().sleep);
  at(0.25);  // 0.8 s
  EXPECT_FALSE(cashier().sleep);
  EXPECT_EQ(worker.TriggerCount("wakeUp"), 1);
  at(0.4);  // 1.2 s
  EXPECT_FALSE(movement().movementActive);
  at(0.1);  // 1.3 s
  EXPECT_TRUE(movement().movementActive);
  EXPECT_EQ(player.TriggerCount("slap"), 1) << "one slap for one touch";
}

}  // namespace
}  // namespace grocer::testing
