// Crates in the player's hands when the game stops come back in the player's hands, on the same
// save, and still fill a shelf; through it all every crate and product is accounted for.
#include <gtest/gtest.h>

#include "app/stock_ledger.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "player/player_trigger.h"
#include "player/stack_objects.h"
#include "products/crate.h"
#include "products/poses.h"
#include "products/shelves.h"
#include "staff/hauler.h"

namespace grocer {
namespace {

class CarriedCrates : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    PlayerPrefs::Detach();
    Engine::Instance().Reset();
    Random::InitState(7);
    PlayerPrefs::SetInt("ShelveZone_VegetableStage0Shelves", 1);
    PlayerPrefs::SetInt("QuestLevel", 3);
    StartGame();
  }
  void TearDown() override {
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
  }
  // A new run of the game on the same save.
  void StartGame() {
    Engine::Instance().Reset();
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step(1);
  }
  static void Step(int frames) {
    for (int i = 0; i < frames; ++i) Engine::Instance().Frame(Time::kFixedStep);
  }
  static Scene& scene() { return Engine::Instance().scene(); }
  static PlayerTrigger& player() { return *scene().FindObjectOfType<PlayerTrigger>(); }
  static StackObjects& stack() { return *player().stackObjects; }
  static std::vector<Crate*> CratesOnSpots() {
    std::vector<Crate*> crates;
    for (Poses* spot : scene().FindObjectsOfType<Poses>())
      if (!spot->isEmpty && spot->currentCreat) crates.push_back(spot->currentCreat.Get());
    return crates;
  }
  // Plays on until the delivery has left `count` crates on the spots.
  static void WaitForDelivery(size_t count) {
    for (int i = 0; i < 120 * 60 && CratesOnSpots().size() < count; ++i) Step(1);
    ASSERT_GE(CratesOnSpots().size(), count) << "two minutes without a delivery";
  }
  static void ExpectBalanced(const char* when) {
    for (const std::string& line : LedgerProblems(ReadLedger(scene()))) ADD_FAILURE() << when << ": " << line;
  }
};

TEST_F(CarriedCrates, ComeBackInHandAfterARestartAndStillFillAShelf) {
  WaitForDelivery(2);
  for (Crate* crate : CratesOnSpots()) player().PickUpCrate(*crate);  // the second is beyond the first capacity
  Step(60);
  ASSERT_EQ(stack().Carried(), 1);
  ExpectBalanced("before the restart");

  StartGame();
  EXPECT_EQ(stack().Carried(), 1) << "the crate in hand is back in hand";
  EXPECT_TRUE(player().holdingCrate);
  StockLedger restored = ReadLedger(scene());
  EXPECT_EQ(restored.cratesRestored, 2);
  EXPECT_EQ(restored.cratesOnSpots, 1) << "the spot the carried crate was taken from stays free";
  EXPECT_EQ(restored.cratesDelivered, 0);
  ExpectBalanced("after the restart");

  // An emptied shelf is filled from the restored crate, which is used up.
  Shelves* shelf = scene().Find("Store/Stage0/ShelveZone_Vegetable/Shelf")->GetComponent<Shelves>();
  ASSERT_NE(shelf, nullptr);
  const std::vector<Ref<Transform>> stocked = shelf->avaibleItems;
  for (const Ref<Transform>& item : stocked) shelf->RemoveItem(item.Get());
  ASSERT_TRUE(player().Refill(*shelf));
  Step(180);
  EXPECT_EQ(shelf->AvaibleCount(), shelf->SlotCount());
  EXPECT_EQ(stack().Carried(), 0);
  EXPECT_FALSE(player().holdingCrate);
  EXPECT_EQ(ReadLedger(scene()).cratesEmptied, 1);
  ExpectBalanced("after the refill");

  // Used up, it is not saved as carried any more.
  StartGame();
  EXPECT_EQ(stack().Carried(), 0);
  EXPECT_EQ(ReadLedger(scene()).cratesRestored, 1) << "only the crate on its spot";
}

TEST_F(CarriedCrates, AHaulerGoesOnToTheShelvesWithTheCratesItHeld) {
  for (const char* key : {"ShelveZone_FruitStage0Shelves", "CheckOutZone_0Stage0CheckOut", "Hauler_0Worker",
                          "HireHauler_0Stage0Worker"})
    PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::SetInt("Hauler_0Stage0CarriedCrates", 1);
  StartGame();
  auto* hauler = scene().Find("Store/Stage0/HireHauler_0/Hauler_0")->GetComponent<Hauler>();
  ASSERT_NE(hauler, nullptr);
  Step(5);  // the hire zone shows its hired hauler
  ASSERT_TRUE(hauler->stackObjects) << "the hauler is at work";
  EXPECT_EQ(hauler->stackObjects->Carried(), 1);
  EXPECT_TRUE(hauler->holdingProduct);
  EXPECT_EQ(ReadLedger(scene()).cratesRestored, 1);

  Step(20 * 60);
  EXPECT_GE(hauler->cratesEmptied, 1) << "the crate went onto a shelf";
  EXPECT_EQ(hauler->cratesDropped, 0);
  ExpectBalanced("after the hauler's trip");
}

}  // namespace
}  // namespace grocer
