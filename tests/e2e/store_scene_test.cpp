// The store scene as shipped: the pieces the game looks for are placed, and no two objects save
// their progress under one key.
#include <gtest/gtest.h>

#include <set>

#include "ads/ads_manager.h"
#include "checkout/check_out_area.h"
#include "checkout/money_area.h"
#include "platform/ui/canvas_group.h"
#include "products/product_order.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class StoreScene : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step();
  }
};

TEST_F(StoreScene, EveryMoneyPileSavesUnderItsOwnKeyAndTheFirstTillKeepsItsOldOne) {
  std::set<std::string> keys;
  std::vector<MoneyArea*> piles = scene().FindObjectsOfType<MoneyArea>(true);
  ASSERT_GE(piles.size(), 2u);
  for (MoneyArea* pile : piles) EXPECT_TRUE(keys.insert(pile->SaveKey()).second) << pile->transform().Path();
  // Saves made before the second till's pile got its own name keep the first till's notes.
  EXPECT_EQ(Obj("Store/Stage0/TillArea/MoneyArea").GetComponent<MoneyArea>()->SaveKey(), "MoneyAreaStage0MoneyArea");
}

TEST_F(StoreScene, TheAdsManagerIsPlacedInsteadOfMadeEmptyOnDemand) {
  AdsManager* ads = scene().FindObjectOfType<AdsManager>(true);
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->transform().Path(), "Managers/AdsManager");
}

TEST_F(StoreScene, StandingOnTheCallPadRevealsTheOrderButtons) {
  ProductOrder* board = ProductOrder::Instance();
  ASSERT_NE(board, nullptr);
  ASSERT_GE(board->buttons.size(), 2u);
  for (auto& button : board->buttons) {
    ASSERT_TRUE(button);
    EXPECT_EQ(button->transform().localScale(), glm::vec3(0)) << "hidden until called";
  }
  CallTrigger* pad = scene().FindObjectOfType<CallTrigger>();
  ASSERT_NE(pad, nullptr);

  Obj("Player").transform().SetPosition(pad->transform().position());
  StepSeconds(3);
  EXPECT_FALSE(pad->gameObject().activeSelf()) << "a filled pad goes away";
  for (auto& button : board->buttons) {
    EXPECT_NEAR(button->transform().localScale().x, board->targetScale, 1e-3f) << button->transform().Path();
    CanvasGroup* group = button->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->interactable);
  }
}

}  // namespace
}  // namespace grocer
