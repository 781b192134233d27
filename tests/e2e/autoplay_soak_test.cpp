// The game playing itself on a save whose last stage is open: a few simulated minutes of free play,
// checked every 45 simulated seconds (saved values and positions finite, the balance never below zero
// and agreeing with its books, the roster bounded, every crate, product and note accounted for),
// with a restart on the same save halfway that brings back everything in the store. The player
// must keep the store running meanwhile: stocking shelves, selling and banking the notes.
// The hours-long run from a fresh save: bench/autoplay_soak_bench.cpp.
#include <gtest/gtest.h>

#include "support/autoplay_soak.h"

namespace grocer {
namespace {

// A store as the autoplayer leaves it once every stage is open: the quests done, the first till
// staffed, a few shelves bought, the rest of the signs still for sale.
testing::AutoplaySoakOptions GrownStore() {
  testing::AutoplaySoakOptions o;
  o.startInts = {{"QuestLevel", 35},
                 {"NavmeshLevel", 3},
                 {"NewAreaZone_1Stage0NewArea", 1},
                 {"NewAreaZone_2Stage1NewArea", 1},
                 {"NewAreaZone_3Stage2NewArea", 1},
                 {"ShelveZone_VegetableStage0Shelves", 1},
                 {"ShelveZone_FruitStage0Shelves", 1},
                 {"ShelveZone_BreakFastStage1Shelves", 1},
                 {"VendingZoneStage1Shelves", 1},
                 {"CheckOutZone_0Stage0CheckOut", 1},
                 {"HireCashier_0Stage0Worker", 1},
                 {"Cashier_0Worker", 1},
                 {"ContentUnlockCashier", 1},
                 {"UnlockDirtDirtController", 1},
                 {"Trash", 1},
                 {"ProfitPlayerlevel", 1},
                 {"SpeedPlayerlevel", 3},
                 {"DeliveryTimeTrucklevel", 2}};
  o.startFloats = {{"Currency", 60}};
  return o;
}

TEST(AutoplaySoak, FreePlayInTheGrownStoreKeepsTheSaveSoundAndTheStoreRunning) {
  testing::AutoplaySoakOptions options = GrownStore();
  options.seconds = 180;
  options.checkEvery = 45;
  options.restartAt = 90;
  testing::AutoplaySoakReport r = testing::RunAutoplaySoak(options);
  for (const std::string& p : r.problems) ADD_FAILURE() << p;
  EXPECT_EQ(r.restarts, 1);
  EXPECT_EQ(r.stage, 3) << "the last stage stays open";
  ASSERT_GE(r.completeAt, 0) << "the store counts as complete";
  EXPECT_GT(r.mostCustomers, 0) << "the store was busy";
  EXPECT_GT(r.freePlayCratesEmptied, 0) << "the player keeps stocking the shelves";
  EXPECT_GT(r.freePlaySold, 0) << "customers keep paying";
  EXPECT_GT(r.freePlayNotesBanked, 0) << "the player keeps banking the notes";
}

// Stray baskets are on: the player gathers them as it goes and hands them in, so few of them lie
// about long enough to fade away.
TEST(AutoplaySoak, FreePlayGathersTheStrayBaskets) {
  testing::AutoplaySoakOptions options = GrownStore();
  options.startInts.push_back({"RandomBascet", 1});
  options.seconds = 240;
  options.checkEvery = 60;
  testing::AutoplaySoakReport r = testing::RunAutoplaySoak(options);
  for (const std::string& p : r.problems) ADD_FAILURE() << p;
  EXPECT_GE(r.basketsReturned, 8);
  EXPECT_GT(r.basketsReturned, 2 * r.basketsFaded) << r.basketsFaded << " faded away, " << r.basketsLying << " lying";
  EXPECT_GT(r.freePlaySold, 0) << "customers keep paying meanwhile";
  RecordProperty("basketsReturned", r.basketsReturned);
  RecordProperty("basketsFaded", r.basketsFaded);
  RecordProperty("basketsLying", r.basketsLying);
}

}  // namespace
}  // namespace grocer
