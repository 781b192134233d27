// A busy store with every station open, played for ten minutes: the shelves are restocked as
// they run low, the attendant dozes off now and then and the shopkeeper wakes it a little later.
// Every item a customer was given is paid exactly once, no piece leaves the butcher counter
// without reaching a customer, no shelf offers what it does not hold, and nobody stays for good.
#include <gtest/gtest.h>

#include "customers/customer_spawn.h"
#include "platform/random.h"
#include "support/stations_fixture.h"

namespace grocer::testing {
namespace {

class StationsSoakTest : public StationsTest {
 protected:
  int restocked = 0;  // pieces put on the butcher counter by restocking
  // As a refill does it: every empty slot of a shelf running low, reservable at once.
  std::vector<Shelves*> shelves;  // the store's shelves, found once
  std::string OfferingMissingItems() const {
    std::string out;
    for (Shelves* s : shelves)
      if (s->toGettingItemCount() > s->AvaibleCount())
        out += s->gameObject().name + ": reservable " + std::to_string(s->toGettingItemCount()) + " > stocked " +
               std::to_string(s->AvaibleCount()) + "; ";
    return out;
  }
  void Restock() {
    for (Shelves* s : shelves) {
      if (!s->gameObject().activeInHierarchy() || s->filling || dynamic_cast<Automat*>(s)) continue;
      std::vector<Transform*> empty = s->EmptySlots();
      if (empty.size() < 3) continue;
      s->SetToGettingItemCount(s->toGettingItemCount() + static_cast<int>(empty.size()));
      for (Transform* slot : empty) {
        s->AddItem(slot);
        slot->gameObject().SetActive(true);
      }
      if (s == &butcher()) restocked += static_cast<int>(empty.size());
    }
  }
};

TEST_F(StationsSoakTest, TenMinutesWithEveryStationOpenPayForEveryItemOnce) {
  options.level0 = "Vegetable:1:3";
  options.minSpawn = 2;
  options.maxSpawn = 4;
  options.machinePile = 300;
  options.tillPile = 600;
  options.attendantEnergy = 40;  // asleep every 30 .. 50 s
  options.patience = 25;
  OpenStore();
  OpenVending();
  OpenRecycle();
  OpenButcher();
  Random::InitState(11);
  LoadStations();
  shelves = scene().FindObjectsOfType<Shelves>();
  const int meatAtStart = butcher().AvaibleCount();
  double asleepFor = 0;
  int wakeUps = 0, frames = 0;
  for (; frames < 10 * 60 * 60; ++frames) {
    Step();
    Watch();
    if (frames % 30 == 0) Restock();
    const std::string offered = OfferingMissingItems();
    if (!offered.empty()) {
      ADD_FAILURE() << "frame " << frames << ": " << offered;
      break;
    }
    // The shopkeeper comes by some seconds after the attendant fell asleep.
    asleepFor = attendant().sleep ? asleepFor + Time::kFixedStep : 0;
    if (asleepFor > 8) {
      PlayerTo(attendant().transform().position() + glm::vec3(0.6f, 0, 0));
      StepUntil([&] { return !attendant().sleep; }, 5);
      PlayerAway();
      ++wakeUps;
      asleepFor = 0;
    }
  }
  // Closing time: nobody new comes in, and everybody inside finishes and leaves.
  CustomerSpawn::Instance()->StopAllRoutines();
  if (attendant().sleep) attendant().WakeUp();
  ASSERT_TRUE(StepUntil([&] { return LiveCustomers() == 0; }, 180)) << LiveCustomers() << " customers never left";
  Step(60);

  int tillItems = 0, stationItems = 0, unpaidAngry = 0, customers = 0;
  for (auto& [id, s] : seen) {
    ++customers;
    stationItems += s.stationItems;
    if (s.queued && !s.angry) tillItems += s.tillItems;
    else unpaidAngry += s.tillItems;
  }
  EXPECT_GT(customers, 50);
  EXPECT_GT(wakeUps, 3);
  EXPECT_GT(vending().ItemsPaid(), 10);
  EXPECT_GT(recycle().ItemsPaid(), 10);
  EXPECT_GT(butcher().PiecesServed(), 10);
  // Each item from a station is one note on its pile; each item charged at the till is one note.
  EXPECT_EQ(vending().ItemsPaid() + recycle().ItemsPaid(), stationItems);
  EXPECT_EQ(vendingPile().FilledCount(), vending().ItemsPaid());
  EXPECT_EQ(recyclePile().FilledCount(), recycle().ItemsPaid());
  EXPECT_EQ(tillPile().FilledCount(), tillItems);
  // Every piece that left the counter's display reached a customer.
  EXPECT_EQ(meatAtStart + restocked - butcher().AvaibleCount(), butcher().PiecesServed());
  EXPECT_FALSE(butcher().Busy());
  // Banking the three piles pays each note once: 4 at the till, earnMoney at a station.
  const float before = Balance();
  Bank(vendingPile());
  Bank(recyclePile());
  Bank(tillPile());
  EXPECT_FLOAT_EQ(Balance() - before, static_cast<float>(4 * tillItems + options.earnMoney * stationItems));
  RecordProperty("customers", customers);
  RecordProperty("unpaidAngryItems", unpaidAngry);
}

}  // namespace
}  // namespace grocer::testing
