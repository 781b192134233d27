// The butcher counter: pieces are served one at a time while the attendant is awake, a sleeping
// attendant stops the service and waking it resumes it, and a customer who gives up at the
// counter takes nothing and pays nothing.
#include "products/meat_area.h"

#include <gtest/gtest.h>

#include "customers/customer_manager.h"
#include "platform/render/particle_system.h"
#include "support/shelf_invariants.h"
#include "support/stations_fixture.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer::testing {
namespace {

// Gives the tests a common start: demand for two pieces of meat, no customers except those a test
// spawns, and one second of work per piece. A test may change an option before it loads the
// stations.
class MeatAreaTest : public StationsTest {
 protected:
  void SetUp() override {
    // The base runs first so that its own set-up cannot undo the options chosen here.
    StationsTest::SetUp();
    options.level0 = "Meat:2:3";
    options.customers = false;
    options.workSeconds = 1;
  }
  // Steps, checking the reservation rule on every frame.
  bool StepKeepingStock(const std::function<bool()>& done, double seconds) {
    // The rule is checked inside the condition, so it is tested each time StepUntil asks whether
    // to stop. A violation is recorded without ending the run, and the return value still tells
    // whether done came true in time.
    return StepUntil(
        [&] {
          EXPECT_EQ(LiveShelvesOfferingMissingItems(scene()), "");
          return done();
        },
        seconds);
  }
};

TEST_F(MeatAreaTest, AnAwakeAttendantServesEachPieceAndTheTillChargesForIt) {
  OpenStore(false);
  OpenButcher();
  LoadStations();
  ASSERT_TRUE(attendant().Serving());
  Customer& c = SpawnOne();
  // The Ref is used from here on because it can be asked whether the customer still exists.
  Ref<Customer> customer(c);
  ASSERT_TRUE(StepKeepingStock([&] { return butcher().PiecesServed() == 2; }, 60));
  EXPECT_EQ(butcher().AvaibleCount(), options.slots - 2);
  EXPECT_EQ(customer->TotalGetItem, 2);
  // The sum over all six saved slots is compared, so it does not matter which two the pieces were
  // taken from.
  EXPECT_EQ(PlayerPrefs::GetInt("BaseItemListButcherZoneShelfSteak0") + PlayerPrefs::GetInt("BaseItemListButcherZoneShelfSteak1") +
                PlayerPrefs::GetInt("BaseItemListButcherZoneShelfSteak2") + PlayerPrefs::GetInt("BaseItemListButcherZoneShelfSteak3") +
                PlayerPrefs::GetInt("BaseItemListButcherZoneShelfSteak4") + PlayerPrefs::GetInt("BaseItemListButcherZoneShelfSteak5"),
            options.slots - 2);
  ASSERT_TRUE(StepKeepingStock([&] { return tillPile().FilledCount() == 2; }, 60));
}

TEST_F(MeatAreaTest, APieceTakesTheFlightsAndTheWork) {
  OpenStore(false);
  OpenButcher();
  LoadStations();
  SpawnOne();
  ASSERT_TRUE(StepUntil([&] { return butcher().Busy(); }, 60));
  // Counting starts at 1 for the frame in which the counter was first seen busy.
  int frames = 1;
  while (butcher().PiecesServed() == 0 && frames < 600) {
    Step();
    ++frames;
  }
  // One piece takes the flight to the block, one second of work and the flight to the customer.
  EXPECT_NEAR(frames / 60.0, MeatArea::kToWorkSeconds + 1 + MeatArea::kToCustomerSeconds, 0.05);
}

TEST_F(MeatAreaTest, ASleepingAttendantStopsTheServiceAndWakingItResumesIt) {
  OpenStore(false);
  OpenButcher();
  LoadStations();
  SpawnOne();
  ASSERT_TRUE(StepUntil([&] { return butcher().Busy(); }, 60));
  // Raises the sleep event directly, so the test need not wait for the attendant to tire.
  attendant().OnSleep().Invoke();
  ASSERT_TRUE(attendant().sleep);
  EXPECT_FALSE(butcher().AttendantAwake());
  // The condition never comes true, so this runs the full 5 s, well beyond the one second of work
  // a piece needs.
  StepKeepingStock([] { return false; }, 5);
  EXPECT_EQ(butcher().PiecesServed(), 0) << "the piece waits on the block while the attendant sleeps";
  // The shopkeeper slaps it awake.
  PlayerTo(attendant().transform().position() + glm::vec3(0.6f, 0, 0));
  ASSERT_TRUE(StepUntil([&] { return !attendant().sleep; }, 5));
  // The shopkeeper steps away again so that only the attendant's own work is seen from here on.
  PlayerAway();
  ASSERT_TRUE(StepKeepingStock([&] { return butcher().PiecesServed() == 2; }, 10));
}

TEST_F(MeatAreaTest, TheAttendantFallsAsleepAfterItsAwakeTime) {
  // The awake time is drawn within 10 s either side of the energy value. The 30 s allowed below
  // therefore cover even the longest draw of 22 s.
  options.attendantEnergy = 12;  // 2 .. 22 s awake
  OpenStore(false);
  OpenButcher();
  LoadStations();
  const float limit = attendant().maxSleepTime;
  EXPECT_GE(limit, 2);
  EXPECT_LE(limit, 22);
  ASSERT_TRUE(StepUntil([&] { return attendant().sleep; }, 30));
  EXPECT_NEAR(attendant().currentSleep, limit, 0.05);
  EXPECT_TRUE(Obj("Store/Stage0/ButcherZone/Shelf/Attendant_0/Zz").activeSelf());
}

TEST_F(MeatAreaTest, ACustomerWaitingForASleepingAttendantGrowsAngryAndLeavesWithNothing) {
  options.patience = 6;
  OpenStore(false);
  OpenButcher();
  LoadStations();
  attendant().OnSleep().Invoke();
  Customer& c = SpawnOne();
  Ref<Customer> customer(c);
  // The customer may be destroyed while this waits, so existence is asked first and angry is read
  // only if it is still there.
  ASSERT_TRUE(StepKeepingStock([&] { return !customer || customer->angry; }, 40));
  ASSERT_TRUE(customer);
  EXPECT_EQ(customer->TotalGetItem, 0) << "no piece was handed over";
  EXPECT_TRUE(customer->Leaving());
  EXPECT_EQ(butcher().AvaibleCount(), options.slots);
  EXPECT_EQ(butcher().toGettingItemCount(), options.slots) << "its reservation went back";
  EXPECT_TRUE(butcher().customers.empty());
  // Waits until the customer has left the scene, so a late payment would still be noticed on the
  // till's pile.
  StepUntil([&] { return !customer; }, 20);
  EXPECT_EQ(tillPile().FilledCount(), 0);
}

TEST_F(MeatAreaTest, ACustomerWhoGivesUpMidPieceGetsItPutBack) {
  options.patience = 2.5f;
  // Work of 30 s far outlasts the patience of 2.5 s, so the customer is sure to give up while the
  // piece is being cut.
  options.workSeconds = 30;
  OpenStore(false);
  OpenButcher();
  LoadStations();
  Customer& c = SpawnOne();
  Ref<Customer> customer(c);
  ASSERT_TRUE(StepKeepingStock([&] { return butcher().Busy(); }, 60));
  EXPECT_EQ(butcher().AvaibleCount(), options.slots - 1);
  ASSERT_TRUE(StepKeepingStock([&] { return !customer || customer->angry; }, 40));
  EXPECT_FALSE(butcher().Busy());
  // Both counts have to recover: the piece returns to the display and the reservation is given
  // back. Missing either would leave stock that cannot be sold or an offer without a piece behind
  // it.
  EXPECT_EQ(butcher().AvaibleCount(), options.slots);
  EXPECT_EQ(butcher().toGettingItemCount(), options.slots);
  EXPECT_EQ(butcher().PiecesServed(), 0);
  if (customer) {
    EXPECT_EQ(customer->TotalGetItem, 0);
  }
}

TEST_F(MeatAreaTest, APieceInTheAttendantsHandsAtARestartIsBackOnTheDisplay) {
  // The long work time keeps the piece in hand when the restart comes.
  options.workSeconds = 30;
  OpenStore(false);
  OpenButcher();
  LoadStations();
  SpawnOne();
  ASSERT_TRUE(StepUntil([&] { return butcher().Busy(); }, 60));
  EXPECT_EQ(butcher().AvaibleCount(), options.slots - 1);
  options.customers = false;
  Restart();
  // A piece that was never handed over must not be lost through the save, so the reloaded counter
  // is full again.
  EXPECT_EQ(butcher().AvaibleCount(), options.slots);
  EXPECT_EQ(butcher().toGettingItemCount(), options.slots);
}

TEST_F(MeatAreaTest, WithoutAHiredAttendantCustomersLeaveAngryAndTheStockStays) {
  options.patience = 4;
  OpenStore(false);
  // The stock argument of -1 leaves the display full, as the count at the end confirms; only the
  // attendant is left out.
  OpenButcher(-1, /*attendant=*/false);
  LoadStations();
  EXPECT_FALSE(attendant().gameObject().activeSelf());
  Customer& c = SpawnOne();
  Ref<Customer> customer(c);
  ASSERT_TRUE(StepKeepingStock([&] { return !customer || customer->angry; }, 40));
  EXPECT_EQ(butcher().AvaibleCount(), options.slots);
  EXPECT_EQ(butcher().PiecesServed(), 0);
}

TEST_F(MeatAreaTest, AnEmptyCounterServesNothingAndItsCustomersWanderUntilAngry) {
  options.patience = 4;
  OpenStore(false);
  // A stock of 0 opens the counter with a bare display although its attendant is there.
  OpenButcher(0);
  LoadStations();
  Customer& c = SpawnOne();
  Ref<Customer> customer(c);
  ASSERT_TRUE(StepKeepingStock([&] { return !customer || customer->angry; }, 40));
  EXPECT_EQ(butcher().PiecesServed(), 0);
  // A direct request must be turned down as well, not only the customer's own attempts.
  EXPECT_FALSE(butcher().RayonGetItem({}, c));
}

TEST_F(MeatAreaTest, HiringTheAttendantShowsItAndTheCounterServes) {
  OpenStore(false);
  OpenButcher(-1, /*attendant=*/false);
  LoadStations();
  attendantZone().UnlockArea();
  Step();
  EXPECT_TRUE(attendant().gameObject().activeSelf());
  // Two keys record the hire, one for the attendant and one for its zone, and both are needed in
  // the save before the restart below.
  EXPECT_EQ(PlayerPrefs::GetInt(kAttendantHireKey), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(kAttendantZoneKey), 1);
  EXPECT_TRUE(attendant().Serving());
  SpawnOne();
  ASSERT_TRUE(StepKeepingStock([&] { return butcher().PiecesServed() == 2; }, 60));
  Restart();
  EXPECT_TRUE(attendant().gameObject().activeSelf());
  EXPECT_TRUE(attendant().Serving());
  // The time spent awake is not carried over: after a restart the attendant begins from zero.
  EXPECT_EQ(attendant().currentSleep, 0);
}

// The counter holds more than the meat shelf beside it, so it would be every customer's first
// choice; it is chosen only while its attendant is at work to serve.
enum class AttendantState { NotHired, Asleep, Awake };
struct MeatChoiceCase {
  const char* name;
  AttendantState attendant;
  bool servedAtCounter;
};
void PrintTo(const MeatChoiceCase& c, std::ostream* os) { *os << c.name; }

class MeatChoiceTest : public MeatAreaTest, public ::testing::WithParamInterface<MeatChoiceCase> {};

TEST_P(MeatChoiceTest, CustomersChooseTheCounterOnlyWhileItCanServe) {
  const MeatChoiceCase& c = GetParam();
  options.patience = 20;
  OpenStore(false);
  OpenButcher(-1, /*attendant=*/c.attendant != AttendantState::NotHired);
  OpenMeatShelf(4);
  LoadStations();
  if (c.attendant == AttendantState::Asleep) attendant().OnSleep().Invoke();
  ASSERT_GT(butcher().AvaibleCount(), meatShelf().AvaibleCount());
  Ref<Customer> customer(SpawnOne());
  ASSERT_TRUE(StepKeepingStock([&] { return !customer || customer->TotalGetItem == 2 || customer->angry; }, 30));
  ASSERT_TRUE(customer);
  EXPECT_FALSE(customer->angry);
  EXPECT_EQ(customer->TotalGetItem, 2);
  EXPECT_EQ(butcher().PiecesServed(), c.servedAtCounter ? 2 : 0);
  EXPECT_EQ(meatShelf().AvaibleCount(), c.servedAtCounter ? 4 : 2);
}

INSTANTIATE_TEST_SUITE_P(Attendant, MeatChoiceTest,
                         ::testing::Values(MeatChoiceCase{"not_hired", AttendantState::NotHired, false},
                                           MeatChoiceCase{"asleep", AttendantState::Asleep, false},
                                           MeatChoiceCase{"awake", AttendantState::Awake, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeatAreaTest, BuyingTheEnergyUpgradeRedrawsTheAwakeTime) {
  OpenStore(false);
  OpenButcher();
  LoadStations();
  auto* energy = UpgradeManager::Instance()->GetUpgrade<AttendantEnergyUpgrade>();
  ASSERT_NE(energy, nullptr);
  EconomyManager::Instance()->SetCurrency(1000);
  energy->DoUpgrade();
  // Makes sure the purchase raised the value before the redrawn limit is held against it.
  ASSERT_GT(energy->CurrentValue(), options.attendantEnergy);
  // The redraw must happen at the purchase itself, since no step runs in between, and it stays
  // within 10 s of the new value.
  EXPECT_GE(attendant().maxSleepTime, energy->CurrentValue() - 10);
  EXPECT_LE(attendant().maxSleepTime, energy->CurrentValue() + 10);
}

}  // namespace
}  // namespace grocer::testing
