// The delivery vehicle: countdown, arrival, unloading onto free spots in order, full spots.
#include "products/vehicle_product_manager.h"

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/store_fixture.h"

namespace grocer {
namespace {

// A row gives the two inputs, then the length of the countdown bar and the moment within it when
// the vehicle sets off.
struct DepartureCase {
  bool tuto;
  float deliveryTime, duration, departure;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const DepartureCase& c, std::ostream* os) {
  *os << (c.tuto ? "tutorial, " : "") << "delivery time " << c.deliveryTime << ": bar " << c.duration
      << " s, leaves at " << c.departure << " s";
}

class Departure : public ::testing::TestWithParam<DepartureCase> {};

// The drive takes 2 seconds, so the vehicle leaves 2 seconds before the bar is full: a bar of 20
// gives 18 and a bar of 8 gives 6. Below 2 the delay stops at 0 instead of going negative. The
// tutorial ignores the delivery time: 20 still gives a bar of 3, leaving at 1.
TEST_P(Departure, LeavesSoThatItArrivesAsTheBarFills) {
  const DepartureCase& c = GetParam();
  float d = DeliveryDuration(c.tuto, c.deliveryTime);
  EXPECT_FLOAT_EQ(d, c.duration);
  EXPECT_FLOAT_EQ(DepartureDelay(c.tuto, d), c.departure);
}

INSTANTIATE_TEST_SUITE_P(Table, Departure,
                         ::testing::Values(DepartureCase{false, 20, 20, 18}, DepartureCase{false, 8, 8, 6},
                                           DepartureCase{false, 2, 2, 0},
                                           DepartureCase{false, 1.5f, 1.5f, 0},  // sets off at once, arrives late
                                           DepartureCase{true, 20, 3, 1}),
                         [](const ::testing::TestParamInfo<DepartureCase>& info) {
                           // The name carries the delivery time and the departure, which tell the
                           // rows apart, with a prefix for the tutorial row.
                           const DepartureCase& c = info.param;
                           return std::string(c.tuto ? "Tutorial" : "") + "DeliveryTime" +
                                  testing::NumberName(c.deliveryTime) + "LeavesAt" + testing::NumberName(c.departure);
                         });

// Each pair is a spot's index under its parent and whether it is free. The answer is the chosen
// index, or -1 when no spot can be used.
struct SpotCase {
  std::vector<std::pair<int, bool>> spots;
  int chosen;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const SpotCase& c, std::ostream* os) {
  for (auto [index, free] : c.spots) *os << index << (free ? " free, " : " taken, ");
  *os << "picks " << c.chosen;
}

class DeliverySpotChoice : public ::testing::TestWithParam<SpotCase> {};

// The lowest index wins, not the first in the list: with 3 free, 1 free and 2 taken, in that
// order, the answer is 1. An empty list gives -1, the same as a full one.
TEST_P(DeliverySpotChoice, IsTheFirstFreeUnderTheParent) { EXPECT_EQ(LowestFreeSpot(GetParam().spots), GetParam().chosen); }

INSTANTIATE_TEST_SUITE_P(Table, DeliverySpotChoice,
                         ::testing::Values(SpotCase{{{0, true}, {1, true}}, 0}, SpotCase{{{0, false}, {1, true}, {2, true}}, 1},
                                           SpotCase{{{3, true}, {1, true}, {2, false}}, 1},  // listed out of order
                                           SpotCase{{{0, false}, {1, false}}, -1}, SpotCase{{}, -1}),
                         [](const ::testing::TestParamInfo<SpotCase>& info) {
                           // Spells the list into the name, so 0 taken, 1 free and 2 free becomes
                           // \"Taken0Free1Free2Picks1\". The empty list needs a word of its own.
                           std::string name = info.param.spots.empty() ? "NoSpots" : "";
                           for (auto [index, free] : info.param.spots)
                             name += (free ? "Free" : "Taken") + std::to_string(index);
                           int chosen = info.param.chosen;
                           // The minus sign of -1 is not allowed in a test name, so that result is
                           // written as None.
                           return name + "Picks" + (chosen < 0 ? std::string("None") : std::to_string(chosen));
                         });

class Delivery : public testing::StoreTest {
 protected:
  // Counts over the store's six delivery spots, whether a crate came from the save, from a test or
  // from the vehicle.
  int CratesOnSpots() {
    int n = 0;
    for (int i = 0; i < 6; ++i) n += spot(i).isEmpty ? 0 : 1;
    return n;
  }
};

TEST_F(Delivery, NoCountdownBeforeTheTutorialStartsOne) {
  // At quest level 1 the countdown must stay at rest; the tests below use level 2, where it runs
  // from loading on.
  PlayerPrefs::SetInt("QuestLevel", 1);
  LoadStore();
  StepSeconds(15);
  EXPECT_FLOAT_EQ(vehicle().fillAmount, 0);
  EXPECT_EQ(CratesOnSpots(), 0);
}

TEST_F(Delivery, TheBarFillsOverTheDeliveryTimeAndTheVehicleArrivesAsItEnds) {
  PlayerPrefs::SetInt("QuestLevel", 2);
  LoadStore({.deliveryTime = 10});
  // With a delivery time of 10, the bar is half full at 5 seconds. At 9.9 it is almost full with
  // the vehicle still on its way, and at 10.1 the vehicle has arrived, so arrival is pinned to
  // within 0.2 seconds.
  StepSeconds(5);
  EXPECT_NEAR(vehicle().fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(vehicle().tripsArrived, 0);
  StepSeconds(4.9);
  EXPECT_EQ(vehicle().tripsArrived, 0);
  EXPECT_GT(vehicle().fillAmount, 0.98f);
  StepSeconds(0.2);
  EXPECT_EQ(vehicle().tripsArrived, 1);
  EXPECT_EQ(CratesOnSpots(), 1);
  EXPECT_FALSE(spot(0).isEmpty) << "the first free spot";
  // The spot is saved as it is filled, so a delivered crate is there again after a restart.
  EXPECT_EQ(PlayerPrefs::GetInt(spotKey(0)), 1);
  EXPECT_EQ(Obj("Store/Delivery/Vehicle").transform().position(), Obj("Store/Delivery/VehicleStop").transform().position());
}

TEST_F(Delivery, ATripBringsOneCratePerLevelPlusOneOnTheLowestFreeSpots) {
  PlayerPrefs::SetInt("QuestLevel", 2);
  LoadStore({.deliveryLevel = 2, .deliveryTime = 4});
  // Occupies spot 1 beforehand. Level 2 brings three crates, which must go round it onto spots 0,
  // 2 and 3, making four in all.
  DropCrate(1);
  int got = 0;
  vehicle().itemGet.Add([&] { ++got; });
  StepSeconds(4.6);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(CratesOnSpots(), 4);
  for (int i : {0, 1, 2, 3}) EXPECT_FALSE(spot(i).isEmpty) << i;
  EXPECT_TRUE(vehicle().gettingInfos.empty()) << "every line served";
  // It stands a second, drives away for two and the next countdown starts from its start.
  StepSeconds(3.1);
  EXPECT_EQ(Obj("Store/Delivery/Vehicle").transform().position(), glm::vec3(20, 0, -8));
  EXPECT_LT(vehicle().fillAmount, 0.1f);
}

TEST_F(Delivery, FullSpotsKeepTheWholeOrderForTheNextTrip) {
  // Five of the six spots are filled in the save before loading, which leaves room for one of the
  // three crates this level brings.
  for (int i = 0; i < 5; ++i) PlayerPrefs::SetInt(spotKey(i), 1);
  PlayerPrefs::SetInt("QuestLevel", 2);
  LoadStore({.deliveryLevel = 2, .deliveryTime = 4});
  int got = 0;
  vehicle().itemGet.Add([&] { ++got; });
  StepSeconds(4.5);
  EXPECT_EQ(got, 1) << "an unfinished trip still reports";
  EXPECT_EQ(CratesOnSpots(), 6);
  // Lines are cleared only when the entire order was served. Here one of three was, so all three
  // stay, and the next trip adds three more to make 6.
  EXPECT_EQ(vehicle().gettingInfos.size(), 3u) << "the served line is kept too";
  StepSeconds(3 + 4.5);
  EXPECT_EQ(got, 2);
  EXPECT_EQ(vehicle().gettingInfos.size(), 6u) << "nothing free: three more lines";
}

TEST_F(Delivery, TheTutorialTripIsShort) {
  PlayerPrefs::SetInt("QuestLevel", 0);
  LoadStore({.deliveryTime = 20});
  // At quest level 0 the trip is started by this call. It ignores the delivery time of 20 and
  // takes 3 seconds, so nothing has arrived at 2.9 and the vehicle is there at 3.1.
  vehicle().ActiveGetting(true);
  StepSeconds(2.9);
  EXPECT_EQ(vehicle().tripsArrived, 0);
  StepSeconds(0.2);
  EXPECT_EQ(vehicle().tripsArrived, 1);
}

}  // namespace
}  // namespace grocer
