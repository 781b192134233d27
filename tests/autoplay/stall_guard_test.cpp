// The autoplaying player's way out of goals that lead nowhere: a walk that got nowhere, or a goal
// done twice while the store stood still, is left out of the view for a while, the planner picks
// the next thing, and the player first steps back the way it came.
#include "autoplay/stall_guard.h"

#include <gtest/gtest.h>

#include "autoplay/planner.h"

namespace grocer::autoplay {
namespace {

// Free play with a crate in hand beside two empty shelves, and a sleeping cashier.
WorldView StallingStore() {
  WorldView w;
  w.quest.freePlay = true;
  w.stages = 4;
  w.cratesHeld = 1;
  w.carriedTypes = {"Vegetable"};
  w.shelves = {{"Store/Veg/Shelf", "Vegetable", "Store/Veg/Shelf/RefillZone", 0, 8},
               {"Store/Fruit/Shelf", "Fruit", "Store/Fruit/Shelf/RefillZone", 0, 6}};
  w.checkouts = {{"Store/Till", "Store/Till/PlayerPoint", 0, false}};
  w.workers = {{"Store/Cashier_0", true}};
  w.player = {0, 0, 6};
  return w;
}

// One round of the autoplayer: look, plan on what the guard leaves, begin, and end the goal.
Goal PlayGuardedRound(StallGuard& guard, const WorldView& world, double now, bool failed = false) {
  Goal goal = ChooseGoal(guard.Look(world, now));
  guard.TakeStepOff(goal);
  guard.Began(goal, world);
  guard.Ended(goal, failed);
  return goal;
}

TEST(StallGuard, AGoalDoneTwiceWhileNothingChangesIsSetAsideAndTheNextThingIsTried) {
  StallGuard guard;
  WorldView world = StallingStore();
  // The player came from the crates, then stood in the shelf's zone: nothing flies onto it.
  world.player = {0, 0, 1};
  guard.Look(world, 0);
  world.player = {0, 0, 6};
  EXPECT_EQ(PlayGuardedRound(guard, world, 1).place, "Store/Veg/Shelf/RefillZone");
  EXPECT_EQ(PlayGuardedRound(guard, world, 2).place, "Store/Veg/Shelf/RefillZone");
  Goal next = PlayGuardedRound(guard, world, 3);
  EXPECT_EQ(next.why, "step off to try again later") << "out of the zone first, so it is entered anew";
  EXPECT_EQ(next.point, glm::vec3(0, 0, 1)) << "back the way it came";
  EXPECT_EQ(PlayGuardedRound(guard, world, 4).place, "Store/Fruit/Shelf/RefillZone");
  EXPECT_EQ(ChooseGoal(guard.Look(world, 3 + StallGuard::kSetAsideSeconds)).place, "Store/Veg/Shelf/RefillZone")
      << "after a while it is tried again";
}

TEST(StallGuard, AGoalThatChangesTheStoreIsNotSetAside) {
  StallGuard guard;
  WorldView world = StallingStore();
  for (int round = 0; round < 4; ++round) {
    EXPECT_EQ(PlayGuardedRound(guard, world, round).place, "Store/Veg/Shelf/RefillZone") << round;
    world.balance += 4;  // a note banked meanwhile: the store moved on
  }
}

TEST(StallGuard, AWalkThatGotNowhereIsSetAsideAtOnce) {
  StallGuard guard;
  WorldView world = StallingStore();
  world.cratesHeld = 0;
  world.carriedTypes.clear();
  // The stick held against a till the walkable area does not know: the walk to the cashier fails.
  EXPECT_EQ(PlayGuardedRound(guard, world, 0, true).place, "Store/Cashier_0");
  EXPECT_NE(ChooseGoal(guard.Look(world, 1)).place, "Store/Cashier_0");
  EXPECT_TRUE(guard.SetAside(WalkTo("Store/Cashier_0", 1.5f, "")));
}

TEST(StallGuard, WaitingIsNeverSetAside) {
  StallGuard guard;
  WorldView world = StallingStore();
  for (int round = 0; round < 4; ++round) {
    Goal wait = WaitFor(1, "nothing to do");
    guard.Look(world, round);
    guard.Began(wait, world);
    guard.Ended(wait, true);
  }
  EXPECT_FALSE(guard.SetAside(WaitFor(1, "nothing to do")));
  EXPECT_EQ(ChooseGoal(guard.Look(world, 5)).place, "Store/Veg/Shelf/RefillZone");
}

}  // namespace
}  // namespace grocer::autoplay
