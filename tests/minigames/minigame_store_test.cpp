// The frame in the real store: a customer hidden on entry keeps its place while the store is
// frozen and shows again on exit; the player's collider and stick come back; the store's clock
// runs again after the window loses focus mid-puzzle.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "checkout/check_out.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "minigames/sort_minigame.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/physics/character_controller.h"
#include "platform/render/renderer.h"
#include "platform/time.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class MinigameInStore : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::SetInt("CheckOutZone_0Stage0CheckOut", 1);  // the first till is bought
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step();
  }
  Customer* SpawnCustomer() {
    Input::TapKey(Key::K);
    StepSeconds(1);
    auto* manager = CustomerManager::Instance();
    return manager->insideCustomers.empty() ? nullptr : manager->insideCustomers.front().Get();
  }
  static int VisibleRenderers(const Customer& c) {
    int n = 0;
    for (Renderer* r : c.GetComponentsInChildren<Renderer>()) n += r->enabled() ? 1 : 0;
    return n;
  }
  void OpenSort() { Obj("Store/Stage0/MinigameSpots/SortSpot").GetComponent<SortMinigame>()->ActiveFakeMiniGame(); }
};

TEST_F(MinigameInStore, AHiddenCustomerKeepsItsPlaceAndShowsAgainOnExit) {
  Customer* customer = SpawnCustomer();
  ASSERT_TRUE(customer) << "the developer key K brings a customer";
  const int visible = VisibleRenderers(*customer);
  ASSERT_GT(visible, 0);
  OpenSort();
  StepSeconds(1.2);
  EXPECT_EQ(VisibleRenderers(*customer), 0);
  const glm::vec3 frozenAt = customer->transform().position();
  StepSeconds(2);
  EXPECT_LT(glm::length(customer->transform().position() - frozenAt), 1e-4f) << "frozen with the store";
  EXPECT_FALSE(Obj("Player").GetComponent<CharacterController>()->enabled()) << "no zone of the store reacts";
  Engine::Instance().NotifyInterrupted();  // the window loses focus
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(VisibleRenderers(*customer), visible);
  EXPECT_TRUE(Obj("Player").GetComponent<CharacterController>()->enabled());
  StepSeconds(1.5);
  EXPECT_FALSE(Obj("SortPuzzle/Sort").activeSelf());
}

TEST_F(MinigameInStore, ThePlayerLeavesTheTillZoneMeanwhileAndStepsBackOnAfterwards) {
  Obj("Player").transform().SetPosition(Obj("Store/Stage0/TillArea/PlayerPoint").transform().position());
  StepSeconds(0.2);
  CheckOut& till = *Obj("Store/Stage0/TillArea").GetComponent<CheckOut>();
  ASSERT_TRUE(till.playerIn);
  OpenSort();
  StepSeconds(0.2);
  EXPECT_FALSE(till.playerIn) << "nobody works the till while the player is in a mini-game";
  Engine::Instance().NotifyInterrupted();
  StepSeconds(0.2);
  EXPECT_TRUE(till.playerIn);
}

}  // namespace
}  // namespace grocer
