// Customers in the whole small store: they come in within the crowd limits, take a basket, reserve
// and take their items, queue, are served at the till and leave; impatient ones leave early.
#include "customers/customer.h"

#include <gtest/gtest.h>

#include <set>

#include "customers/wanted_product.h"
#include "platform/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "platform/render/particle_system.h"
#include "support/loop_fixture.h"

namespace grocer {
namespace {

class Customers : public testing::LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    Random::InitState(17);
    BuyEverything();
  }
  void Stock(int count) {
    for (int i = 0; i < count; ++i)
      PlayerPrefs::SetInt("BaseItemListShelveZone_VegetableShelfTomato" + std::to_string(i), 1);
  }
  // A refill as the shopkeeper does it, without the flight.
  void Refill() {
    Shelves& s = shelf();
    std::vector<Transform*> empty = s.EmptySlots();
    s.SetToGettingItemCount(s.toGettingItemCount() + static_cast<int>(empty.size()));
    for (Transform* slot : empty) {
      s.AddItem(slot);
      slot->gameObject().SetActive(true);
    }
  }
  // One customer, brought in by the developer key.
  Customer& BringOne() {
    Input::TapKey(Key::K);
    Step(2);
    std::vector<Customer*> all = AllCustomers();
    EXPECT_FALSE(all.empty());
    return *all.back();
  }
};

TEST_F(Customers, ShopQueueAndAreServedWhileThePlayerStandsAtTheTill) {
  Stock(6);
  LoadLoop();
  PlayerAtTill();
  Customer& c = BringOne();
  ASSERT_EQ(c.myTargets.size(), 1u);
  const int wanted = c.myTargets.front().targetCount;
  ASSERT_TRUE(StepUntil([&] { return c.GetCount == wanted; }, 5)) << "reserves at once";
  EXPECT_EQ(shelf().toGettingItemCount(), 6 - wanted);
  ASSERT_TRUE(StepUntil([&] { return c.customerStates == CustomerStates::Buy; }, 20)) << "shops, then queues";
  EXPECT_TRUE(c.handObj) << "took a basket at the entrance";
  EXPECT_EQ(c.TotalGetItem, wanted);
  EXPECT_EQ(shelf().AvaibleCount(), 6 - wanted);
  EXPECT_TRUE(c.Badge()->showingBuy) << "the badge shows the till";
  EXPECT_NEAR(Popularity(), 50 - 0.3f * wanted, 1e-3);
  Ref<Customer> served(c);
  ASSERT_TRUE(StepUntil([&] { return served->Leaving(); }, 20)) << "served at the till";
  EXPECT_EQ(till().sales, 1);
  EXPECT_NEAR(Popularity(), 50 - 0.3f * wanted + 1.5f, 1e-3);
  StepSeconds(1);
  EXPECT_EQ(pile().FilledCount(), wanted) << "one note per item";
  EXPECT_EQ(PlayerPrefs::GetInt(testing::kPileKey), wanted);
  EXPECT_TRUE(StepUntil([&] { return !served; }, 10)) << "removed once it has walked out";
  EXPECT_EQ(shelf().toGettingItemCount(), 6 - wanted) << "a finished visit keeps nothing reserved";
}

TEST_F(Customers, ServingWaitsForThePlayerAtTheTillAndTakesTheCashierTimePerItem) {
  Stock(6);
  options.listMin = 2;
  options.listMax = 3;  // two items each
  options.cashierSeconds = 0.5f;
  LoadLoop();
  PlayerAway();
  Customer& c = BringOne();
  Ref<Customer> ref(c);
  auto atTill = [&] {
    return till().IndexOf(c) == 0 &&
           glm::distance(c.transform().position(), till().orderTransforms[0]->position()) <= CheckOut::kTillReach;
  };
  ASSERT_TRUE(StepUntil(atTill, 25));
  StepSeconds(2);
  EXPECT_EQ(till().sales, 0) << "nobody at the till";
  PlayerAtTill();
  Step(2);
  int frames = 0;
  while (ref && !ref->Leaving() && frames < 600) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 2 * 0.5, 0.15) << "two items at half a second, a frame each on top";
}

TEST_F(Customers, ACustomerWhoCannotReserveWandersLosesPatienceAndLeavesForOnePoint) {
  Stock(1);  // never enough for a list of at least two
  options.patience = 6;
  LoadLoop();
  Customer& c = BringOne();
  Ref<Customer> ref(c);
  StepSeconds(1);
  EXPECT_EQ(c.GetCount, 0);
  EXPECT_TRUE(c.randomSelected) << "wanders off near a vegetable shelf";
  ASSERT_TRUE(StepUntil([&] { return c.idleWait; }, 20)) << "stops at its spot";
  StepSeconds(3.1);
  EXPECT_TRUE(c.angryParticular->isPlaying()) << "angry from half its patience";
  EXPECT_FALSE(c.Leaving());
  ASSERT_TRUE(StepUntil([&] { return ref->Leaving(); }, 3.5));
  EXPECT_TRUE(ref->angry);
  EXPECT_NEAR(Popularity(), 49, 1e-3);
  EXPECT_EQ(spawn().currentCount, -1) << "its place is given back (the key brought it in uncounted)";
  EXPECT_TRUE(Inside().empty());
}

TEST_F(Customers, OneWhoLosesPatienceInTheQueueLeavesWithoutPayingAndWithoutRaisingPopularity) {
  Stock(6);
  options.patience = 8;
  LoadLoop();
  PlayerAway();
  Customer& c = BringOne();
  Ref<Customer> ref(c);
  ASSERT_TRUE(StepUntil([&] { return c.customerStates == CustomerStates::Buy; }, 20));
  const float before = Popularity();
  ASSERT_TRUE(StepUntil([&] { return ref->Leaving(); }, 30));
  EXPECT_NEAR(Popularity(), before, 1e-3) << "a walk-out with the goods is no happy customer";
  EXPECT_FALSE(ref->happyParticular->isPlaying());
  StepSeconds(1);
  EXPECT_EQ(pile().FilledCount(), 0) << "but it pays nothing";
  EXPECT_EQ(till().CurrentCustomerCount(), 0);
}

// A customer that stopped at its spot and was then nudged off it (by the crowd, as in a busy
// store) still stands there: it neither walks again nor waits for ever without its patience running.
TEST_F(Customers, OneNudgedOffTheSpotWhereItStoppedStillStandsAndLosesPatience) {
  Stock(1);
  options.patience = 6;
  LoadLoop();
  Customer& c = BringOne();
  Ref<Customer> ref(c);
  ASSERT_TRUE(StepUntil([&] { return c.idleWait; }, 20)) << "stops at its wandering spot";
  c.transform().SetPosition(c.transform().position() + glm::vec3(0.3f, 0, 0));
  StepSeconds(1);
  EXPECT_TRUE(c.idleWait);
  EXPECT_EQ(c.customerStates, CustomerStates::Idle);
  EXPECT_GT(c.waitTime, 0.5f) << "its patience runs";
  EXPECT_TRUE(StepUntil([&] { return ref->Leaving(); }, 6)) << "and runs out";
}

// Wandering spots near a shelf lie on the side its customers stand, clear of the shelf, even
// where the shelf's own forward faces the wall behind it (as in this store).
TEST_F(Customers, WanderingSpotsLieInFrontOfTheShelf) {
  int spots = 0;
  for (int seed = 1; seed <= 6; ++seed) {
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
    BuyEverything();
    Stock(1);  // nobody can reserve: everybody wanders
    Random::InitState(seed);
    LoadLoop();
    for (int i = 0; i < 4; ++i) BringOne();
    StepSeconds(0.5);
    // The shelf's customer points are on its -z side, while its forward is +z.
    const float shelfLine = shelf().transform().position().z;
    ASSERT_LT(shelf().customerPoints[0].point->position().z, shelfLine);
    for (Customer* c : AllCustomers()) {
      if (!c->randomSelected) continue;
      ++spots;
      EXPECT_GE(shelfLine - c->targetPos.z, CustomerManager::kShelfClearance - 1e-3f)
          << "seed " << seed << ": spot (" << c->targetPos.x << ", " << c->targetPos.z << ")";
    }
  }
  EXPECT_GE(spots, 20);
}

// A queue whose customers stop a little short of their points (held up, nudged) keeps selling:
// the one behind keeps its own point instead of hunting for a free spot every frame, and the one
// at the front is served where it stands.
TEST_F(Customers, AQueueWhoseCustomersStopShortOfTheirPointsStillSells) {
  Stock(6);
  options.listMin = 1;
  options.listMax = 2;  // one item each
  options.queueSpacing = 1.0f;
  LoadLoop();
  PlayerAway();
  Customer& first = BringOne();
  StepSeconds(1.5);
  Customer& second = BringOne();
  Ref<Customer> a(first), b(second);
  ASSERT_TRUE(StepUntil([&] { return till().IndexOf(*b) == 1 && b->idleWait && a->idleWait; }, 30)) << "both queue";
  // The front one ends up 0.35 short of the till, towards the one behind.
  const glm::vec3 q0 = till().orderTransforms[0]->position(), q1 = till().orderTransforms[1]->position();
  a->transform().SetPosition(q0 + 0.35f * glm::normalize(q1 - q0));
  Step();
  std::set<std::pair<float, float>> targets;
  for (int i = 0; i < 60; ++i) {
    Step();
    targets.insert({b->Agent()->destination().x, b->Agent()->destination().z});
  }
  EXPECT_EQ(targets.size(), 1u) << "the one behind keeps walking to one place";
  PlayerAtTill();
  EXPECT_TRUE(StepUntil([&] { return till().sales >= 1; }, 3)) << "the front one is served where it stands";
  EXPECT_TRUE(StepUntil([&] { return till().sales >= 2; }, 6)) << "and then the next";
}

TEST_F(Customers, TwoCustomersNeverCountOnTheSameItems) {
  Stock(3);
  options.listMin = 2;
  options.listMax = 3;
  LoadLoop();
  Customer& first = BringOne();
  Customer& second = BringOne();
  StepSeconds(1);
  EXPECT_EQ(first.GetCount, 2);
  EXPECT_EQ(second.GetCount, 0) << "one item left to reserve, two wanted";
  EXPECT_EQ(shelf().toGettingItemCount(), 1);
}

TEST_F(Customers, LeavingMidVisitGivesBackOnlyWhatItDidNotTake) {
  Stock(6);
  options.listMin = 4;
  options.listMax = 5;
  LoadLoop();
  Customer& c = BringOne();
  ASSERT_TRUE(StepUntil([&] { return c.TotalGetItem == 1; }, 20));
  shelf().filling = true;  // a refill starts: the customer waits with its hands empty
  Step(2);
  c.GoExit();
  EXPECT_EQ(shelf().toGettingItemCount(), 6 - 4 + 3) << "the three not taken go back, the one taken does not";
  EXPECT_LE(shelf().toGettingItemCount(), shelf().AvaibleCount()) << "nobody can reserve an item that is not there";
  EXPECT_EQ(c.GetCount, 1) << "still holds the one it took and will not pay for";
  shelf().filling = false;
  EXPECT_TRUE(shelf().customerPoints[0].isEmpty && shelf().customerPoints[1].isEmpty)
      << "the spot it held is free again";
}

// A refill's products are stocked (and reservable) at once but show on the shelf only once they
// land; one that is still in the air cannot go in a basket, nor be paid for. The customer at the
// shelf waits for them a moment; products that never show are not taken at all.
class CustomersAtALandingRefill : public Customers {
 protected:
  // The shelf's every slot stocked, none shown; a customer wanting two of them at the shelf.
  Customer& AtTheShelf() {
    options.listMin = 2;
    options.listMax = 2;
    LoadLoop();
    landing = shelf().EmptySlots();
    shelf().SetToGettingItemCount(static_cast<int>(landing.size()));
    for (Transform* slot : landing) shelf().AddItem(slot);
    Customer& c = BringOne();
    EXPECT_TRUE(StepUntil([&] { return c.GetCount == 2; }, 5)) << "reserves the incoming products";
    EXPECT_TRUE(StepUntil([&] { return c.Arrived(); }, 20)) << "walks to the shelf";
    return c;
  }
  std::vector<Transform*> landing;
};

TEST_F(CustomersAtALandingRefill, TakesTheProductsOnceTheyLand) {
  Customer& c = AtTheShelf();
  StepSeconds(Customer::kLandingWaitSeconds / 2);
  EXPECT_EQ(c.TotalGetItem, 0) << "nothing in the basket while the products are in the air";
  for (Transform* slot : landing) slot->gameObject().SetActive(true);
  ASSERT_TRUE(StepUntil([&] { return c.TotalGetItem == 2; }, 5)) << "takes them once they land";
  EXPECT_EQ(shelf().flow.taken, 2);
}

TEST_F(CustomersAtALandingRefill, TakesNothingThatNeverShows) {
  Customer& c = AtTheShelf();
  StepSeconds(Customer::kLandingWaitSeconds + 3);
  EXPECT_EQ(c.TotalGetItem, 0);
  EXPECT_EQ(shelf().flow.taken, 0);
  EXPECT_EQ(shelf().AvaibleCount(), static_cast<int>(landing.size())) << "the stock stays on the shelf";
}

TEST_F(Customers, AtDemandLevelZeroNoMoreThanFourAreEverInside) {
  Stock(6);
  options.minSpawn = 0.1f;
  options.maxSpawn = 0.3f;
  options.patience = 15;
  LoadLoop();
  PlayerAtTill();
  spawn().StartSpawn();
  size_t most = 0;
  for (int i = 0; i < 90 * 60; ++i) {
    Step();
    if (i % 120 == 0) Refill();
    most = std::max(most, Inside().size());
    ASSERT_LE(Inside().size(), 4u) << "at " << i / 60.0 << " s";
  }
  EXPECT_GE(most, 3u) << "the store does fill up";
  EXPECT_GT(till().sales, 3);
}

TEST_F(Customers, AFifthScheduledCustomerIsDropped) {
  Stock(6);
  LoadLoop();
  for (int i = 0; i < 4; ++i) BringOne();
  ASSERT_EQ(Inside().size(), 4u);
  int before = spawn().currentCount;
  spawn().SpawnCustomer();
  Step();
  EXPECT_EQ(AllCustomers().size(), 4u);
  EXPECT_EQ(spawn().currentCount, before - 1);
}

TEST_F(Customers, BodiesVaryAndEveryCustomerShowsExactlyOne) {
  Stock(6);
  LoadLoop();
  std::set<std::string> bodies;
  std::set<float> sizes;
  for (int i = 0; i < 4; ++i) {
    Customer& c = BringOne();
    int shown = 0;
    for (auto& body : c.people) shown += body->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    bodies.insert(c.curPeople->name);
    sizes.insert(c.curPeople->transform().localScale().x);
  }
  EXPECT_EQ(bodies.size(), 2u);
  EXPECT_GT(sizes.size(), 1u);
}

// The basket point hands a basket to a customer whose look straight ahead meets it first. What
// the point is at the moment counts: retagged or switched off, it hands out nothing.
struct BasketPointCase {
  const char* name;
  void (*change)(GameObject& basketPoint);
  bool basket;
};

void PrintTo(const BasketPointCase& c, std::ostream* out) { *out << c.name; }

class CustomersAtTheBasketPoint : public Customers, public ::testing::WithParamInterface<BasketPointCase> {};

TEST_P(CustomersAtTheBasketPoint, TakeABasketOnlyFromALiveBasketPoint) {
  Stock(6);
  LoadLoop();
  GetParam().change(Obj("Store/Stage0/BasketPoint"));
  Customer& c = BringOne();
  Ref<Customer> customer(&c);
  const bool took = StepUntil([&] { return !customer || c.handObj; }, 8);
  ASSERT_TRUE(customer) << "still in the store";
  EXPECT_EQ(took, GetParam().basket);
  EXPECT_EQ(static_cast<bool>(c.handObj), GetParam().basket);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomersAtTheBasketPoint,
    ::testing::Values(BasketPointCase{"AsBuilt", [](GameObject&) {}, true},
                    BasketPointCase{"Retagged", [](GameObject& point) { point.tag = "Untagged"; }, false},
                    BasketPointCase{"SwitchedOff", [](GameObject& point) { point.SetActive(false); }, false},
                    BasketPointCase{"ColliderOff",
                                    [](GameObject& point) { point.GetComponent<Collider>()->SetEnabled(false); },
                                    false}),
    [](const ::testing::TestParamInfo<BasketPointCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer
