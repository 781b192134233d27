// A hauler in a small store with no shopkeeper: it takes delivered crates up to its capacity,
// fills the emptiest shelf first, comes home, falls asleep only with empty hands, and over five
// minutes of customers keeps both shelves stocked on its own.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/ui/canvas_group.h"
#include "platform/time.h"
#include "support/staff_fixture.h"

namespace grocer::testing {
namespace {

using HaulerTest = StaffTest;

// The hire happens in the running store, through the zone, unlike in the tests that call
// HireHaulerInSave before LoadStaff. That is why the hauler must still be inactive just before
// UnlockArea.
TEST_F(HaulerTest, HiredThroughItsZoneItComesInAtTheStaffDoorAndWalksHome) {
  options.customers = false;
  options.deliveryTime = 1000;
  OpenStore();
  LoadStaff();
  EXPECT_FALSE(Obj("Store/Stage0/HireHauler_0/Hauler_0").activeSelf());
  haulerZone().UnlockArea();
  // Two separate keys record the hire, and both must read 1 straight after the unlock, before a
  // frame is stepped.
  EXPECT_EQ(PlayerPrefs::GetInt(kHaulerHireKey), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("ContentUnlockHauler"), 1);
  // The test steps no frame after the unlock, so this sees where the hauler was put, not a place
  // it walked to. The walk home is what the next wait covers.
  EXPECT_LT(glm::distance(hauler().transform().position(), Obj("Store/StaffDoor").transform().position()), 0.3f);
  ASSERT_TRUE(StepUntil([&] { return glm::distance(hauler().transform().position(), hauler().Home()) < 1.3f; }, 10));
}

// The hauler's upgrade buttons stay hidden until its zone is in the store, then stay shown.
TEST_F(HaulerTest, ItsUpgradeButtonsShowOnceItCanBeHired) {
  options.customers = false;
  options.haulerZoneShown = false;
  OpenStore();
  LoadStaff();
  CanvasGroup& button = *Obj("HUD/HaulerSpeedButton").GetComponent<CanvasGroup>();
  EXPECT_EQ(button.alpha, 0);
  EXPECT_FALSE(button.interactable);
  Obj("Store/Stage0/HireHauler_0").SetActive(true);
  // The button gets two frames to notice that the zone has appeared.
  Step(2);
  EXPECT_EQ(button.alpha, 1);
  EXPECT_TRUE(button.blocksRaycasts);
  EXPECT_EQ(PlayerPrefs::GetInt("UpgradeBtnHaulerSpeedButton"), 1);
  Restart();
  // The button is looked up again by path, because the reference above points into the scene from
  // before the restart.
  EXPECT_EQ(Obj("HUD/HaulerSpeedButton").GetComponent<CanvasGroup>()->alpha, 1) << "shown for good";
}

TEST_F(HaulerTest, TakesBothCratesUpToItsCapacityAndFillsTheEmptierShelfFirst) {
  options.customers = false;
  // A delivery time this long keeps the vehicle out of the test, so the crates are the ones
  // DropCrate puts down.
  options.deliveryTime = 1000;
  // The level has to allow at least two crates, or the wait for two children on the stack anchor
  // would run out.
  options.haulerCapacityLevel = 2;
  OpenStore(/*vegetables=*/3, /*fruit=*/1);
  HireHaulerInSave();
  LoadStaff();
  StepSeconds(1);
  DropCrate(0);
  DropCrate(1);
  ASSERT_TRUE(StepUntil([&] { return hauler().holdingProduct; }, 3));
  // Taken in the frame the first crate is in hand. At 60 frames a second, the 30 frames demanded
  // below are the half second between two pick-ups.
  const int firstAt = Time::frameCount;
  ASSERT_TRUE(StepUntil([&] { return Obj("Store/Stage0/HireHauler_0/Hauler_0/StackAnchor").transform().childCount() == 2; }, 3));
  EXPECT_GE(Time::frameCount - firstAt, 30) << "the second crate at least half a second later";
  EXPECT_TRUE(spot(0).isEmpty && spot(1).isEmpty);
  ASSERT_TRUE(StepUntil([&] { return fruit().filling; }, 20)) << "fruit shows 1 of 6, vegetables 3";
  // Checked in the same frame that fruit begins to fill, so it proves the order: 1 of 6 goes
  // before 3 of 6. A later check could catch the second shelf's turn.
  EXPECT_FALSE(vegetables().filling);
  ASSERT_TRUE(StepUntil([&] { return ShownProducts(fruit()) == 6; }, 3));
  ASSERT_TRUE(StepUntil([&] { return ShownProducts(vegetables()) == 6; }, 20)) << "then the next shelf";
  EXPECT_EQ(vegetables().AvaibleCount(), 6);
  // Full shelves and empty hands need not come in the same frame, so the hands get a wait of their
  // own.
  ASSERT_TRUE(StepUntil([&] { return !hauler().holdingProduct; }, 3));
  ASSERT_TRUE(StepUntil([&] { return glm::distance(hauler().transform().position(), hauler().Home()) < 1.3f; }, 15))
      << "then home";
  // Counts shelves and not products: five fruit and three vegetables were placed, which makes 2.
  EXPECT_EQ(hauler().ShelvesFilled(), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("BaseItemListShelveZone_FruitShelfApple5"), 1) << "filled products are saved";
}

TEST_F(HaulerTest, WithNoShelfInNeedItWaitsNearHomeWithItsCrateUntilOneIs) {
  options.customers = false;
  options.deliveryTime = 1000;
  options.haulerEnergy = 13;  // awake 3 to 23 seconds, but only with empty hands
  OpenStore();  // both shelves full
  HireHaulerInSave();
  LoadStaff();
  StepSeconds(1);
  // The index picks the delivery spot, not the product: this crate later refills the fruit, while
  // in the next test crate 0 refills the vegetables.
  DropCrate(0);
  ASSERT_TRUE(StepUntil([&] { return hauler().holdingProduct; }, 3));
  // Longer than the longest awake time, 13 + 10 = 23 seconds, so whatever limit was drawn has
  // passed by now. Only the crate in its hands can explain that it is still awake.
  StepSeconds(25);
  EXPECT_TRUE(hauler().random) << "it wandered once";
  EXPECT_LT(glm::distance(hauler().transform().position(), hauler().Home()), 3.0f);
  EXPECT_TRUE(hauler().holdingProduct) << "and keeps its crate";
  EXPECT_FALSE(hauler().sleep) << "never asleep with a crate";
  // Entries 0 to 3 go, which leaves two of six. Stepping the index relies on RemoveItem keeping
  // the list's entries in place; if the list shrank, the loop would skip items.
  for (int i = 0; i < 4; ++i) fruit().RemoveItem(fruit().baseItemList[static_cast<size_t>(i)].Get());
  ASSERT_TRUE(StepUntil([&] { return ShownProducts(fruit()) == 6; }, 20)) << "fruit fell to two: it goes";
  EXPECT_EQ(ShownProducts(vegetables()), 6);
}

TEST_F(HaulerTest, HeldUpOnTheWayItFillsTheShelfFromWhereItStandsAfterAWhile) {
  options.customers = false;
  options.deliveryTime = 1000;
  // With the fruit full, the vegetables are the one shelf the hauler can head for.
  OpenStore(0, 6);
  HireHaulerInSave();
  LoadStaff();
  StepSeconds(1);
  DropCrate(0);
  // The agent may be stopped only once the hauler is on its way to the shelf. Stopped earlier, it
  // would be stuck before the crate and never reach the state under test.
  ASSERT_TRUE(StepUntil([&] { return hauler().haulerStates == HaulerStates::FindShelfRun; }, 5));
  // Shoppers crowd the way: it gets nowhere.
  hauler().agent->isStopped = true;
  const glm::vec3 stuckAt = hauler().transform().position();
  // One second short of the patience the shelf must still be empty. The next wait of 3 seconds
  // covers that last second and leaves about two for placing the products.
  StepSeconds(Hauler::kReachPatience - 1);
  EXPECT_EQ(ShownProducts(vegetables()), 0) << "still trying to get there";
  ASSERT_TRUE(StepUntil([&] { return ShownProducts(vegetables()) == 6; }, 3)) << "then fills from where it stands";
  // Shows that the shelf was filled from a distance and that the hauler did not slip through to
  // it.
  EXPECT_LT(glm::distance(hauler().transform().position(), stuckAt), 0.5f);
}

TEST_F(HaulerTest, ACrateTheShopkeeperTakesFirstIsNotTakenTwice) {
  options.customers = false;
  options.deliveryTime = 1000;
  // Both shelves are empty, so a lack of need cannot be the reason the hauler ends up without a
  // crate.
  OpenStore(0, 0);
  HireHaulerInSave();
  LoadStaff();
  StepSeconds(1);
  Crate& crate = DropCrate(0);
  // Catches the moment between choosing a crate and holding it. The shopkeeper then takes it by a
  // direct call, with no frame in between for the hauler to get there first.
  ASSERT_TRUE(StepUntil([&] { return hauler().targetFound; }, 2));
  player().PickUpCrate(crate);
  StepSeconds(2);
  EXPECT_FALSE(hauler().holdingProduct);
  EXPECT_EQ(Obj("Store/Stage0/HireHauler_0/Hauler_0/StackAnchor").transform().childCount(), 0);
  EXPECT_EQ(Obj("Player/StackAnchor").transform().childCount(), 1);
  EXPECT_FALSE(hauler().targetFound) << "looking out for the next crate";
}

TEST_F(HaulerTest, FallsAsleepWithEmptyHandsLeavesCratesWhileAsleepAndWakesToFetchThem) {
  options.customers = false;
  options.deliveryTime = 1000;
  options.haulerEnergy = 15;  // awake 5 to 25 seconds
  OpenStore(0, 6);
  HireHaulerInSave();
  LoadStaff();
  // The longest draw is 15 + 10 = 25 seconds, so 26 is enough for any draw. With no crate
  // delivered, its hands stay empty although the vegetables need filling, and it is free to sleep.
  ASSERT_TRUE(StepUntil([&] { return hauler().sleep; }, 26));
  EXPECT_TRUE(Obj("Store/Stage0/HireHauler_0/Hauler_0/Zz").activeSelf());
  EXPECT_TRUE(hauler().agent->isStopped);
  DropCrate(0);
  StepSeconds(3);
  EXPECT_FALSE(spot(0).isEmpty) << "asleep, it takes nothing";
  WalkUpTo(hauler());
  ASSERT_TRUE(StepUntil([&] { return !hauler().sleep; }, 1.5));
  PlayerAway();
  EXPECT_FALSE(hauler().agent->isStopped);
  ASSERT_TRUE(StepUntil([&] { return ShownProducts(vegetables()) == 6; }, 30)) << "awake, it fetches and fills";
}

// The store runs itself for five minutes: a customer every five seconds or so shops and is
// served by the cashier, the vehicle brings two crates every few seconds, and the hauler alone
// restocks, two crates a trip.
TEST_F(HaulerTest, OverFiveMinutesAHaulerAloneKeepsTwoShelvesStocked) {
  options.deliveryLevel = 1;
  options.haulerCapacityLevel = 1;
  options.haulerSpeed = 4.5f;
  // Gaps of 4 to 7 seconds bring roughly 42 to 75 customers in 300 seconds, so the 30 sales asked
  // for below leave room for those still shopping or queueing.
  options.minSpawn = 4;
  options.maxSpawn = 7;
  OpenStore();
  HireCashierInSave();
  HireHaulerInSave();
  LoadStaff();
  int samples = 0, emptyVegetables = 0, emptyFruit = 0;
  for (int second = 0; second < 300; ++second) {
    StepSeconds(1);
    // Seconds 0 to 29 are left out, which leaves 270 samples. The limit of a tenth is then 27, so
    // a shelf may be found empty at 26 samples at most.
    if (second < 30) continue;  // the first customers arrive to full shelves
    ++samples;
    if (vegetables().AvaibleCount() == 0) ++emptyVegetables;
    if (fruit().AvaibleCount() == 0) ++emptyFruit;
  }
  EXPECT_GE(hauler().ShelvesFilled(), 15) << "the customers emptied the shelves many times over";
  EXPECT_GE(till().sales, 30);
  EXPECT_LT(emptyVegetables, samples / 10) << "vegetables empty too long";
  EXPECT_LT(emptyFruit, samples / 10) << "fruit empty too long";
  EXPECT_EQ(player().stackObjects->Count(), 0) << "the shopkeeper carried nothing";
}

}  // namespace
}  // namespace grocer::testing
