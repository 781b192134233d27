// Shelves: saved slots, reservations, taking products, customer points.
#include "products/shelves.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/render/particle_system.h"
#include "products/shelves_manager.h"
#include "support/case_names.h"
#include "support/store_fixture.h"

namespace grocer {
namespace {

// One row pairs the value written with the value that must be stored, for a shelf of 6 slots.
struct ReserveCase {
  int written, stored;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const ReserveCase& c, std::ostream* os) {
  *os << c.written << " written, " << c.stored << " stored";
}

// The parameterised suite needs no store, since the clamp is a free function of the written value
// and the slot count.
class Reservable : public ::testing::TestWithParam<ReserveCase> {};

TEST_P(Reservable, IsClampedToTheSlots) { EXPECT_EQ(ClampReservable(GetParam().written, 6), GetParam().stored); }

// The rows sit on both sides of each bound: -3 and 0 store 0, 4 is kept, and 6, 7 and 99 store 6.
INSTANTIATE_TEST_SUITE_P(Table, Reservable,
                         ::testing::Values(ReserveCase{-3, 0}, ReserveCase{0, 0}, ReserveCase{4, 4}, ReserveCase{6, 6},
                                           ReserveCase{7, 6}, ReserveCase{99, 6}),
                         [](const ::testing::TestParamInfo<ReserveCase>& info) {
                           // gtest accepts only letters, digits and underscores in a test name, so
                           // a value such as -3 has to go through NumberName and cannot be pasted
                           // in as it is.
                           return "Written" + testing::NumberName(info.param.written) + "Stores" +
                                  testing::NumberName(info.param.stored);
                         });

using Shelf = testing::StoreTest;

TEST_F(Shelf, StartsWithTheSavedSlotsShownAndReservable) {
  // The keys are written before LoadStore because the shelf picks up its slots' state while it
  // loads. Slot 1 has no key and slot 3 holds 0; both must come up hidden, which leaves 2 of the 4
  // slots stocked.
  PlayerPrefs::SetInt(slotKey(0), 1);
  PlayerPrefs::SetInt(slotKey(2), 1);
  PlayerPrefs::SetInt(slotKey(3), 0);
  LoadStore({.slots = 4});
  EXPECT_TRUE(slot(0).activeSelf());
  EXPECT_FALSE(slot(1).activeSelf());
  EXPECT_TRUE(slot(2).activeSelf());
  EXPECT_FALSE(slot(3).activeSelf());
  EXPECT_EQ(shelf().AvaibleCount(), 2);
  EXPECT_EQ(shelf().toGettingItemCount(), 2);
  // The shelf must enter the manager's list exactly once; registering twice would give a size of
  // 2.
  ASSERT_EQ(ShelvesManager::Instance()->shelves.size(), 1u);
  EXPECT_EQ(ShelvesManager::Instance()->shelves[0].Get(), &shelf());
}

// Nothing is stocked here, yet 99 becomes 6 and not 0: the upper bound is the number of slots, not
// the number of products on them.
TEST_F(Shelf, WritingTheReservableCountClampsIt) {
  LoadStore();
  shelf().SetToGettingItemCount(-3);
  EXPECT_EQ(shelf().toGettingItemCount(), 0);
  shelf().SetToGettingItemCount(99);
  EXPECT_EQ(shelf().toGettingItemCount(), 6);
}

TEST_F(Shelf, SlotKeysNameTheZoneTheShelfAndTheProduct) {
  LoadStore();
  shelf().AddItem(&slot(5).transform());
  shelf().AddItem(&slot(5).transform());
  EXPECT_EQ(shelf().AvaibleCount(), 1) << "the same slot is stocked once";
  // The key is spelled out instead of built with slotKey, so a change of its format fails here
  // even if the helper changes with it. Saves written under the old key would otherwise silently
  // load as empty shelves.
  EXPECT_EQ(PlayerPrefs::GetInt("BaseItemListShelveZone_VegetableShelfTomato5"), 1);
  EXPECT_FALSE(slot(5).activeSelf()) << "the model shows when its product lands";
  // A null slot must be ignored. If it were counted, removing slot 5 below would leave 1 and not
  // 0.
  shelf().AddItem(nullptr);
  shelf().RemoveItem(&slot(5).transform());
  // The default of -1 tells a key that was written as 0 from one that is missing.
  EXPECT_EQ(PlayerPrefs::GetInt(slotKey(5), -1), 0);
  EXPECT_EQ(shelf().AvaibleCount(), 0);
}

// The pick is random, so the test gathers the products taken over 40 rounds. With an even choice
// among three, the chance of one given slot never coming up is (2/3)^40, about 1 in 11 million.
TEST_F(Shelf, ACustomerTakesAnyStockedProduct) {
  StockSlots({1, 3, 4});
  LoadStore();
  std::set<std::string> taken;
  for (int round = 0; round < 40; ++round) {
    // Reloading picks up the keys restored at the end of the round before, so each round starts
    // from three stocked slots and must end with 2.
    shelf().LoadAvaibleItems();
    shelf().GetItem();
    EXPECT_EQ(shelf().AvaibleCount(), 2);
    for (int i : {1, 3, 4})
      if (!slot(i).activeSelf()) taken.insert(slot(i).name);
    // Without this the second round would start from two products and the count of 2 above would
    // fail.
    for (int i : {1, 3, 4}) PlayerPrefs::SetInt(slotKey(i), 1);
  }
  EXPECT_EQ(taken, (std::set<std::string>{"Tomato1", "Tomato3", "Tomato4"}));
}

TEST_F(Shelf, NothingIsTakenFromAnEmptyOrFillingShelf) {
  StockSlots({2});
  LoadStore();
  // While the shelf is being filled a customer gets nothing, and the stock of 1 stays untouched.
  // The same call succeeds once the flag is cleared.
  shelf().filling = true;
  shelf().GetItem();
  EXPECT_EQ(shelf().AvaibleCount(), 1);
  shelf().filling = false;
  shelf().GetItem();
  EXPECT_FALSE(slot(2).activeSelf());
  EXPECT_TRUE(shelf().IsEmpty());
  // Taking from an empty shelf must do nothing, and the slot's key stays at 0.
  shelf().GetItem();
  EXPECT_EQ(PlayerPrefs::GetInt(slotKey(2), -1), 0);
}

TEST_F(Shelf, CustomerPointsAreHandedOutInOrderUntilFull) {
  LoadStore();
  Transform* first = shelf().GetShelveCustomerPoint();
  Transform* second = shelf().GetShelveCustomerPoint();
  EXPECT_EQ(first, &Obj("Store/Stage0/ShelveZone_Vegetable/Shelf/Point1").transform());
  EXPECT_EQ(second, &Obj("Store/Stage0/ShelveZone_Vegetable/Shelf/Point2").transform());
  EXPECT_EQ(shelf().GetShelveCustomerPoint(), nullptr);
  // True here means that both points are given out. Once the first is returned it turns false,
  // although the second customer is still standing there.
  EXPECT_TRUE(shelf().IsCustomerShopping());
  shelf().RemoveCustomerFromShelve(first);
  EXPECT_FALSE(shelf().IsCustomerShopping());
  // A returned point is handed out again, so the shelf does not run dry after its first two
  // customers.
  EXPECT_EQ(shelf().GetShelveCustomerPoint(), first);
}

TEST_F(Shelf, HappyBurstOnlyOncePopularityIsOpen) {
  LoadStore();
  ParticleSystem& burst = *Obj("Store/Stage0/ShelveZone_Vegetable/Shelf/Happy").GetComponent<ParticleSystem>();
  shelf().HappyEmoji();
  EXPECT_FALSE(burst.isPlaying());
  // The key is set after loading and the next call obeys it, so HappyEmoji has to look at the
  // saved value when called and not keep a copy from start-up.
  PlayerPrefs::SetInt("PopularityOpen", 1);
  shelf().HappyEmoji();
  EXPECT_TRUE(burst.isPlaying());
}

TEST_F(Shelf, ProductTypesKeepTheirIcons) {
  LoadStore();
  ShelvesManager& manager = *ShelvesManager::Instance();
  EXPECT_EQ(manager.IconOf(ShelveType::Fruit), "Fruit");
  EXPECT_EQ(manager.VariblesOf(ShelveType::Vegetable)->shelveName(), "Vegetable");
  // A type without an icon in this store yields an empty string rather than an error.
  EXPECT_EQ(manager.IconOf(ShelveType::Fish), "");
}

}  // namespace
}  // namespace grocer
