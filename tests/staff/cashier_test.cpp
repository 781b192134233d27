// A cashier in a small store with customers and no shopkeeper at the till: hired through its
// zone it walks to its post and serves; it falls asleep after its awake time and the till stands
// still; the shopkeeper walks up and slaps it awake; a restart puts it straight at its post; a
// damaged save settles the same way every time.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "core/economy_manager.h"
#include "platform/render/particle_system.h"
#include "support/staff_fixture.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer::testing {
namespace {

using CashierTest = StaffTest;

TEST_F(CashierTest, HiredThroughItsZoneItWalksToThePostAndServesTheQueueWithNoShopkeeper) {
  OpenStore();
  LoadStaff();
  EXPECT_FALSE(Obj("Store/Stage0/Cashier_0").activeSelf()) << "not hired, not in the store";
  // Unlocking the zone both saves the purchase, under the three keys checked next, and brings the
  // cashier into the store.
  cashierZone().UnlockArea();
  EXPECT_EQ(PlayerPrefs::GetInt(kCashierHireKey), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(kCashierZoneKey), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("ContentUnlockCashier"), 1);
  ASSERT_TRUE(StepUntil([&] { return cashier().AtPost(); }, 10)) << "walks to the post";
  EXPECT_LT(glm::distance(cashier().transform().position(), Obj("Store/Stage0/CheckOut/Post").transform().position()), 0.3f);
  // The flag is true for a cashier at its post as well, even though the shopkeeper is still
  // standing elsewhere.
  EXPECT_TRUE(till().playerIn);
  ASSERT_TRUE(StepUntil([&] { return till().sales >= 3; }, 90)) << "three customers served";
  // The position is compared exactly: the shopkeeper has not moved since the start, so the three
  // sales can only be the cashier's.
  EXPECT_EQ(Obj("Player").transform().position(), glm::vec3(12, 0, 12)) << "nobody else was at the till";
  EXPECT_FALSE(cashier().sleep);
}

TEST_F(CashierTest, HiredWhileTheShopkeeperServesItTakesOverTheTill) {
  OpenStore();
  LoadStaff();
  Obj("Player").transform().SetPosition(Obj("Store/Stage0/CheckOut/Post").transform().position());
  Animator& pose = *Obj("Player").GetComponent<Animator>();
  // Waiting for both a load on the till and a full serving pose makes the hire land in the middle
  // of a scan. Without that, the checks that the scan is cleared could pass with nothing to clear.
  ASSERT_TRUE(StepUntil([&] { return till().load && pose.GetLayerWeight(Cashier::kServingLayer) == 1; }, 60))
      << "the shopkeeper scans";
  cashierZone().UnlockArea();
  // No step runs between the unlock and these checks, so the handover has to happen inside
  // UnlockArea itself and not on a later frame.
  EXPECT_FALSE(till().playerIn) << "the shopkeeper's scan ends";
  EXPECT_FALSE(till().load);
  EXPECT_EQ(pose.GetLayerWeight(Cashier::kServingLayer), 0);
  PlayerAway();
  // Counted after the handover, so a sale the shopkeeper made earlier cannot pass for the
  // cashier's.
  const int sales = till().sales;
  ASSERT_TRUE(StepUntil([&] { return cashier().AtPost(); }, 10));
  EXPECT_TRUE(StepUntil([&] { return till().sales > sales; }, 20)) << "the cashier serves";
  EXPECT_EQ(pose.GetLayerWeight(Cashier::kServingLayer), 0);
}

TEST_F(CashierTest, FallsAsleepAfterItsAwakeTimeTheTillWaitsAndTheShopkeeperSlapsItAwake) {
  options.cashierEnergy = 20;  // awake 10 to 30 seconds
  OpenStore();
  // The hire is written to the save before the staff load, so the cashier comes up as one hired in
  // an earlier session and skips the walk from the zone.
  HireCashierInSave();
  HireHaulerInSave();  // keeps the shelves stocked, so customers keep coming to the till
  LoadStaff();
  Step();
  ASSERT_TRUE(cashier().AtPost()) << "a restart puts a hired cashier at its post";
  EXPECT_TRUE(till().playerIn);
  EXPECT_GE(cashier().maxSleepTime, 10);
  EXPECT_LE(cashier().maxSleepTime, 30);

  // The limit is drawn from 10 to 30 seconds, so 31 is enough for the longest draw.
  ASSERT_TRUE(StepUntil([&] { return cashier().sleep; }, 31));
  // The timer moves in whole steps and may pass the limit by a fraction of one before sleep sets
  // in, hence the small tolerance.
  EXPECT_NEAR(cashier().currentSleep, cashier().maxSleepTime, 0.05f);
  EXPECT_FALSE(till().playerIn);
  EXPECT_TRUE(Obj("Store/Stage0/Cashier_0/Zz").activeSelf()) << "the Zz shows over its head";
  EXPECT_TRUE(Obj("Store/Stage0/Cashier_0/Sleep").GetComponent<ParticleSystem>()->isPlaying());
  // Somebody must be waiting at the till first; with no queue, the unchanged sales below would
  // prove nothing about the sleeping cashier.
  ASSERT_TRUE(StepUntil([&] { return till().CurrentCustomerCount() > 0; }, 40)) << "a customer queues";
  const int sales = till().sales;
  const float asleepFor = cashier().currentSleep;
  StepSeconds(8);
  EXPECT_EQ(till().sales, sales) << "asleep, the cashier serves nobody";
  EXPECT_EQ(cashier().currentSleep, asleepFor) << "the timer stands still while asleep";

  // The shopkeeper walks up; standing in the till zone does not serve either.
  WalkUpTo(cashier());
  // Two steps are enough for the slap to begin and hold the shopkeeper still, but the cashier
  // wakes only when it lands, so the wait for that follows separately.
  Step(2);
  EXPECT_FALSE(movement().movementActive) << "stops to slap";
  EXPECT_FALSE(till().playerIn);
  ASSERT_TRUE(StepUntil([&] { return !cashier().sleep; }, 1.5));
  EXPECT_EQ(Obj("Player").GetComponent<Animator>()->TriggerCount("slap"), 1);
  EXPECT_GE(cashier().myAnimator->TriggerCount("hit"), 1);
  EXPECT_FALSE(Obj("Store/Stage0/Cashier_0/Zz").activeSelf());
  // Waking starts the timer again from zero; the 0.1 leaves room for the steps that pass before
  // this check.
  EXPECT_LT(cashier().currentSleep, 0.1f) << "a fresh working day";
  EXPECT_TRUE(till().playerIn);
  StepSeconds(1);
  EXPECT_TRUE(movement().movementActive) << "the shopkeeper walks on";
  EXPECT_TRUE(StepUntil([&] { return till().sales > sales; }, 15)) << "serving resumes";
}

TEST_F(CashierTest, AnAwakeCashierIsNotSlappedAndTheShopkeeperIsIgnoredAtItsTill) {
  OpenStore();
  HireCashierInSave();
  LoadStaff();
  StepSeconds(2);
  // Taken after two seconds so that it is above zero. The later value must be larger, which rules
  // out a timer that the shopkeeper's approach has paused or started over.
  const float awake = cashier().currentSleep;
  WalkUpTo(cashier());
  StepSeconds(1);
  EXPECT_TRUE(movement().movementActive);
  EXPECT_EQ(Obj("Player").GetComponent<Animator>()->TriggerCount("slap"), 0);
  EXPECT_GT(cashier().currentSleep, awake) << "its day goes on";
}

TEST_F(CashierTest, BuyingTheEnergyUpgradeRedrawsTheLimitAndKeepsTheTimeAwake) {
  options.cashierEnergy = 200;
  OpenStore();
  HireCashierInSave();
  LoadStaff();
  StepSeconds(3);
  // Nothing steps between this reading and the last check, so the time awake can be compared
  // exactly: the purchase draws a new limit but must not touch the time already spent.
  const float awake = cashier().currentSleep;
  EconomyManager::Instance()->AddCurrency(10);
  UpgradeManager::Instance()->GetUpgrade<CashierEnergyUpgrade>()->DoUpgrade();
  EXPECT_GE(cashier().maxSleepTime, 220) << "level 1 of 2: 230 s, drawn within 10 s";
  EXPECT_LE(cashier().maxSleepTime, 240);
  EXPECT_EQ(cashier().currentSleep, awake);
}

// Damaged saves: each loads into a store that works, the same on every load, with one line.
struct CashierDamageCase {
  const char* name;
  std::function<void()> damage;
  bool cashierHired;
};
void PrintTo(const CashierDamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedHireFlags : public StaffTest, public ::testing::WithParamInterface<CashierDamageCase> {};

TEST_P(DamagedHireFlags, GiveASoundStoreTheSameEveryTimeWithOneLogLine) {
  OpenStore();
  GetParam().damage();
  // The first load meets the damaged save, the second whatever the first left behind. Both must
  // end in the same state, so a repair that flips its answer on the next start is caught.
  for (int load = 0; load < 2; ++load) {
    // Cleared before the restart, so the lines counted below belong to this load alone.
    Log::Clear();
    Restart();
    Step();
    SCOPED_TRACE("load " + std::to_string(load + 1));
    // The object in the scene, the cashier's own state and the zone's state are checked
    // separately, because a damaged pair of flags could leave them disagreeing, such as a sold
    // zone with no cashier.
    EXPECT_EQ(Obj("Store/Stage0/Cashier_0").activeSelf(), GetParam().cashierHired);
    EXPECT_EQ(cashier().Unlocked(), GetParam().cashierHired);
    EXPECT_EQ(cashierZone().Unlocked(), GetParam().cashierHired);
    EXPECT_LE(LogLinesWith("hire flag"), 1);
    // The damage must be reported once on the first load. The second may stay silent, and is held
    // only to the limit of one line above.
    if (load == 0) {
      EXPECT_EQ(LogLinesWith("hire flag"), 1);
    }
    // The till is worked by someone: the cashier if hired, else the shopkeeper may step up.
    if (GetParam().cashierHired) {
      EXPECT_TRUE(till().playerIn);
    }
    // A NaN compares false with every number, so one that reached these timers would upset any
    // check of the time awake against the limit.
    for (float t : {cashier().currentSleep, cashier().maxSleepTime}) EXPECT_TRUE(std::isfinite(t));
  }
  // Not hired, the zone still sells the cashier.
  if (!GetParam().cashierHired) {
    // A refused flag must not leave the zone shut for good: completing the purchase has to hire
    // the cashier as it would in an undamaged store.
    cashierZone().TransferComplate(0);
    Step();
    EXPECT_TRUE(cashier().Unlocked());
    EXPECT_TRUE(Obj("Store/Stage0/Cashier_0").activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cashier, DamagedHireFlags,
    ::testing::Values(CashierDamageCase{"WorkerFlagSeven", [] { PlayerPrefs::SetInt(kCashierHireKey, 7); }, false},
                      CashierDamageCase{"WorkerFlagNotANumber",
                                        [] { PlayerPrefs::SetFloat(kCashierHireKey, std::nanf("")); }, false},
                      CashierDamageCase{"BoughtZoneWorkerFlagSeven",
                                        [] {
                                          PlayerPrefs::SetInt(kCashierZoneKey, 1);
                                          PlayerPrefs::SetInt(kCashierHireKey, 7);
                                        },
                                        true},
                      CashierDamageCase{"ZoneFlagSevenWorkerHired",
                                        [] {
                                          PlayerPrefs::SetInt(kCashierZoneKey, 7);
                                          PlayerPrefs::SetInt(kCashierHireKey, 1);
                                        },
                                        true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer::testing
