// The store scene as shipped: no two objects save their progress under one key.
#include <gtest/gtest.h>

#include <set>

#include "checkout/money_area.h"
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

}  // namespace
}  // namespace grocer
