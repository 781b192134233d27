// The vending machine and the recycle bin: customers buy from them item by item, each item pays
// one note onto the station's own pile, and each note banked is one payout with its popup.
#include "products/automat.h"

#include <gtest/gtest.h>

#include "core/income_popup_manager.h"
#include "customers/customer_produck_control.h"
#include "expansion/shelve_unlock_area.h"
#include "platform/random.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"
#include "support/case_names.h"
#include "support/shelf_invariants.h"
#include "support/stations_fixture.h"

namespace grocer::testing {
namespace {

// One row: the name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct WorkCase {
  const char* name;
  float upgradeValue;
  float seconds;
};
void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.name; }

class StationWorkSecondsTest : public ::testing::TestWithParam<WorkCase> {};

// Whatever the upgrade holds, the cycle must come out finite and not negative: -1 becomes 0, while
// NaN and infinity fall back to 1 s.
TEST_P(StationWorkSecondsTest, GivesTheCycleLength) { EXPECT_FLOAT_EQ(StationWorkSeconds(GetParam().upgradeValue), GetParam().seconds); }

INSTANTIATE_TEST_SUITE_P(Values, StationWorkSecondsTest,
                         ::testing::Values(WorkCase{"the_upgrade_value", 2.5f, 2.5f}, WorkCase{"zero", 0, 0},
                                           WorkCase{"negative_is_zero", -1, 0},
                                           WorkCase{"nan_is_one_second", std::numeric_limits<float>::quiet_NaN(), 1},
                                           WorkCase{"infinite_is_one_second", std::numeric_limits<float>::infinity(), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class AutomatTest : public StationsTest {};

TEST_F(AutomatTest, AlwaysLooksFullAndKeepsItsReservableCountAtTheSlotCount) {
  OpenStore();
  OpenVending();
  options.customers = false;
  LoadStations();
  EXPECT_EQ(vending().AvaibleCount(), options.slots);
  EXPECT_EQ(vending().toGettingItemCount(), options.slots);
  // Writing 0 must have no effect: the machine never runs out, so its reservable count stays at
  // the slot count whatever is set.
  vending().SetToGettingItemCount(0);
  EXPECT_EQ(vending().toGettingItemCount(), options.slots);
  for (auto& slot : vending().baseItemList) EXPECT_TRUE(slot->gameObject().activeSelf());
}

TEST_F(AutomatTest, ACustomerBuysThreeCansPaysThreeNotesOntoTheMachinesPileAndSkipsTheTill) {
  // A demand of Automat:3:4 makes the customer buy three items here, and Automat:2:3 makes it two
  // further down, so the last number is an upper bound that is not reached.
  options.level0 = "Automat:3:4";
  options.customers = false;
  OpenStore(false);
  OpenVending();
  LoadStations();
  SpawnOne();
  ASSERT_TRUE(StepUntil([&] { return vending().ItemsPaid() == 3; }, 60));
  // Three cycles of workTime each, then the notes land.
  Step(60);
  EXPECT_EQ(vendingPile().FilledCount(), 3);
  ASSERT_FALSE(seen.empty());
  // One customer was spawned, so the first entry in seen is that customer.
  EXPECT_EQ(seen.begin()->second.stationItems, 3);
  EXPECT_EQ(seen.begin()->second.tillItems, 0);
  EXPECT_FALSE(seen.begin()->second.queued) << "everything was paid at the machine";
  EXPECT_EQ(tillPile().FilledCount(), 0);

  const float before = Balance();
  // Balance and popup count are both read before banking, so the checks measure only what these
  // three notes bring.
  const int popups = IncomePopupManager::Instance()->popupsShown;
  Bank(vendingPile());
  EXPECT_FLOAT_EQ(Balance() - before, 3.0f * options.earnMoney);
  EXPECT_EQ(IncomePopupManager::Instance()->popupsShown - popups, 3);
}

TEST_F(AutomatTest, ACustomerWaitsOneWorkCyclePerItem) {
  options.level0 = "Automat:3:4";
  options.workSeconds = 1;
  options.customers = false;
  OpenStore(false);
  OpenVending();
  LoadStations();
  SpawnOne();
  ASSERT_TRUE(StepUntil([&] { return vending().Working(); }, 60));
  // Starts at 1 because the frame in which work was first seen has already run.
  int frames = 1;
  // The limit of 600 frames, 10 s at 60 frames a second, keeps a stalled machine from hanging the
  // test.
  while (vending().ItemsPaid() < 3 && frames < 600) {
    Step();
    ++frames;
  }
  // Three cycles of 1 s, each followed by the customer's 0.1 s before the next.
  EXPECT_NEAR(frames / 60.0, 3 * 1.0 + 2 * 0.1, 0.1);
}

// Money comes from banking: a machine whose pile is full sells nothing more, and its customer
// stands waiting, until the shopkeeper banks the pile.
TEST_F(AutomatTest, AMachineWithAFullPileWaitsUntilThePileIsBanked) {
  options.level0 = "Automat:3:4";
  options.machinePile = 2;
  options.customers = false;
  OpenStore(false);
  OpenVending();
  LoadStations();
  Ref<Customer> customer(SpawnOne());
  const float before = Balance();
  ASSERT_TRUE(StepUntil([&] { return vending().ItemsPaid() == 2; }, 60));
  StepUntil([] { return false; }, 5);
  EXPECT_EQ(vending().ItemsPaid(), 2) << "nothing is sold onto a full pile";
  EXPECT_EQ(vendingPile().FilledCount(), 2);
  EXPECT_FLOAT_EQ(Balance(), before) << "and nothing is paid without banking";
  ASSERT_TRUE(customer);
  EXPECT_EQ(customer->stationItems, 2);
  EXPECT_FALSE(customer->Leaving()) << "the customer waits for the third can";
  PlayerTo(vendingPile().transform().position());
  ASSERT_TRUE(StepUntil([&] { return vendingPile().FilledCount() == 0; }, 5));
  PlayerAway();
  EXPECT_FLOAT_EQ(Balance() - before, 2.0f * options.earnMoney);
  ASSERT_TRUE(StepUntil([&] { return vending().ItemsPaid() == 3; }, 5)) << "banked, the machine sells again";
  Step(60);
  EXPECT_EQ(vendingPile().FilledCount(), 1);
  EXPECT_EQ(vendingPile().flow.dropped, 0);
  EXPECT_FLOAT_EQ(Balance() - before, 2.0f * options.earnMoney);
}

// Two customers at the machine at once never sell more than its pile has room for.
TEST_F(AutomatTest, TwoCustomersAtAMachineWithOneFreeNoteSellOneItem) {
  options.level0 = "Automat:2:3";
  options.machinePile = 1;
  options.customers = false;
  options.workSeconds = 1;
  OpenStore(false);
  OpenVending();
  LoadStations();
  SpawnOne();
  SpawnOne();
  const float before = Balance();
  ASSERT_TRUE(StepUntil([&] { return vending().ItemsPaid() == 1; }, 60));
  StepUntil([] { return false; }, 5);
  EXPECT_EQ(vending().ItemsPaid(), 1);
  EXPECT_EQ(vendingPile().FilledCount(), 1);
  EXPECT_EQ(vendingPile().flow.dropped, 0);
  EXPECT_FLOAT_EQ(Balance(), before);
}

TEST_F(AutomatTest, TheMachinesNotesSurviveARestartAndEachPaysOnce) {
  options.level0 = "Automat:2:3";
  options.customers = false;
  OpenStore(false);
  OpenVending();
  LoadStations();
  SpawnOne();
  ASSERT_TRUE(StepUntil([&] { return vending().ItemsPaid() == 2; }, 60));
  Step(60);
  ASSERT_EQ(vendingPile().FilledCount(), 2);
  // The pile has to come back from the save with the same two notes.
  Restart();
  EXPECT_EQ(vendingPile().FilledCount(), 2);
  const float before = Balance();
  // One note leaves the pile; the save holds the smaller pile and the larger balance at once.
  PlayerTo(vendingPile().transform().position());
  // Stepping stops as soon as one note has left, so the save is examined between the first payout
  // and the second.
  StepUntil([&] { return vendingPile().FilledCount() == 1; }, 5);
  EXPECT_EQ(PlayerPrefs::GetInt(vendingPile().SaveKey()), 1);
  EXPECT_FLOAT_EQ(Balance() - before, 1.0f * options.earnMoney);
  Restart();
  EXPECT_EQ(vendingPile().FilledCount(), 1);
  // The balance is compared with the same starting value on both sides of the restart. A note paid
  // twice or a payout lost in the save would show as a difference.
  EXPECT_FLOAT_EQ(Balance() - before, 1.0f * options.earnMoney);
}

TEST_F(AutomatTest, BuyingTheMachineAddsItsCategoryToTheDemand) {
  OpenStore();
  options.customers = false;
  LoadStations();
  auto* demand = CustomerProduckControl::Instance();
  // The level is remembered because the test is about the rise by one, not about where the demand
  // starts.
  const int level = demand->TargetProducts();
  auto* zone = Obj("Store/Stage0/VendingZone").GetComponent<ShelveUnlockArea>();
  zone->UnlockArea();
  Step();
  EXPECT_EQ(demand->TargetProducts(), level + 1);
  // The demand level doubles as the index into the target lists, so this reads the list in force
  // after the purchase.
  const auto& entries = demand->targetProducts[static_cast<size_t>(demand->TargetProducts())].targetInfos;
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const TargetInfo& e) { return e.shelveType == ShelveType::Automat; }));
  // The recycle bin opens bags, not a demand level.
  Obj("Store/Stage0/RecycleZone").GetComponent<ShelveUnlockArea>()->UnlockArea();
  Step();
  EXPECT_EQ(demand->TargetProducts(), level + 1);
  EXPECT_EQ(PlayerPrefs::GetInt("ContentUnlockRecycleBin"), 1);
}

class RecycleBinTest : public StationsTest {};

TEST_F(RecycleBinTest, CustomersWithABagDropItThereAndEachPaysOneNote) {
  options.level0 = "Vegetable:1:2";
  // Equal bounds take the chance out of the spawn interval.
  options.minSpawn = options.maxSpawn = 2;
  OpenStore();
  OpenRecycle();
  LoadStations();
  // A fixed seed makes the random choices repeat from run to run, so the wait below does not
  // depend on luck.
  Random::InitState(7);
  // The result is not used here, because the ASSERT after it checks the same condition and stops
  // the test.
  StepUntil([&] { return recycle().ItemsPaid() >= 2; }, 120);
  ASSERT_GE(recycle().ItemsPaid(), 2);
  Step(60);
  int recycled = 0;
  // Three tallies have to agree: items noted per customer, items counted by the bin, and notes on
  // its pile.
  for (auto& [id, s] : seen) recycled += s.stationItems;
  EXPECT_EQ(recycled, recycle().ItemsPaid());
  EXPECT_EQ(recyclePile().FilledCount(), recycle().ItemsPaid());
  for (Customer* c : scene().FindObjectsOfType<Customer>())
    if (c->stationItems > 0) {
      EXPECT_FALSE(c->plasticBag);
      EXPECT_FALSE(c->handObj) << "the bag stays in the bin";
    }
  // The helper returns a text describing broken reservations, so an empty string means that none
  // was found.
  EXPECT_EQ(LiveShelvesOfferingMissingItems(scene()), "");
  const float before = Balance();
  // Counted before banking, so the payout can be compared with the number of notes that were
  // there.
  const int notes = recyclePile().FilledCount();
  Bank(recyclePile());
  EXPECT_FLOAT_EQ(Balance() - before, static_cast<float>(notes * options.earnMoney));
}

}  // namespace
}  // namespace grocer::testing

namespace grocer::testing {
namespace {

TEST_F(AutomatTest, TheAttendantSpeedUpgradeTimesBothStationsAndTheButcherCounter) {
  OpenStore(false);
  OpenVending();
  OpenRecycle();
  OpenButcher();
  options.customers = false;
  LoadStations();
  auto* speed = UpgradeManager::Instance()->GetUpgrade<AttendantSpeedUpgrade>();
  ASSERT_NE(speed, nullptr);
  EXPECT_FLOAT_EQ(vending().workTime(), options.workSeconds);
  // Enough money for the upgrade to go through.
  EconomyManager::Instance()->SetCurrency(1000);
  speed->DoUpgrade();
  // The new value has to differ from the old one, or the comparisons below would pass without the
  // upgrade reaching any station.
  ASSERT_LT(speed->CurrentValue(), options.workSeconds);
  EXPECT_FLOAT_EQ(vending().workTime(), speed->CurrentValue());
  EXPECT_FLOAT_EQ(recycle().TotalWaitTime(), speed->CurrentValue());
  EXPECT_FLOAT_EQ(butcher().workTime(), speed->CurrentValue());
  // The counter's total wait is one second longer than its work time, while the bin's equals the
  // upgrade value.
  EXPECT_FLOAT_EQ(butcher().TotalWaitTime(), speed->CurrentValue() + 1);
}

}  // namespace
}  // namespace grocer::testing
