// Zones of the shipped first shop, played where they lie: serving anywhere at the till, banking
// anywhere on its pile and standing on the hauler's sign pay into no purchase zone and open no
// mini-game.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/economy_manager.h"
#include "expansion/buy_trigger.h"
#include "minigames/minigame_spot.h"
#include "platform/physics/collider.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// A store whose first till is bought, with money to spend, so a zone touched by mistake is paid.
class FirstShopZones : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::SetInt("QuestLevel", 1000);
    PlayerPrefs::SetInt("ShelveZone_VegetableStage0Shelves", 1);
    PlayerPrefs::SetInt("CheckOutZone_0Stage0CheckOut", 1);
    PlayerPrefs::SetFloat("Currency", kBalance);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step(3);
  }
  glm::vec3 At(const std::string& path) { return Obj(path).transform().position(); }
  // The player stands at each point for `seconds`; what was paid or opened on the way.
  std::string StandAt(const std::vector<glm::vec3>& points, double seconds) {
    const float balance = EconomyManager::Instance()->Currency();
    for (const glm::vec3& p : points) {
      Obj("Player").transform().SetPosition(p);
      StepSeconds(seconds);
      if (EconomyManager::Instance()->Currency() != balance)
        return "paid " + std::to_string(balance - EconomyManager::Instance()->Currency()) + " at " +
               std::to_string(p.x) + ", " + std::to_string(p.z) + " into " + PaidZones();
      for (MinigameSpot* ring : scene().FindObjectsOfType<MinigameSpot>())
        if (ring->fill > 0)
          return "filled " + ring->transform().Path() + " at " + std::to_string(p.x) + ", " + std::to_string(p.z);
    }
    return "";
  }
  std::string PaidZones() {
    std::string names;
    for (BuyTrigger* zone : scene().FindObjectsOfType<BuyTrigger>())
      if (!zone->free && zone->CurrentMoney() != zone->wantedMoney) names += zone->transform().Path() + " ";
    return names;
  }
  static constexpr float kBalance = 200;
};

// Every place on a zone, edges included, in steps of a fifth of a unit.
std::vector<glm::vec3> PlacesOn(const GameObject& zone) {
  const Aabb box = zone.GetComponent<BoxCollider>()->bounds();
  std::vector<glm::vec3> places;
  for (float x = box.min.x; x <= box.max.x + 1e-3f; x += 0.2f)
    for (float z = box.min.z; z <= box.max.z + 1e-3f; z += 0.2f)
      places.push_back({std::min(x, box.max.x), 0, std::min(z, box.max.z)});
  return places;
}

TEST_F(FirstShopZones, ServingOrBankingAnywhereOnTheTillOrItsPileTouchesNoOtherZone) {
  for (const char* place : {"Store/Stage0/TillArea", "Store/Stage0/TillArea/MoneyArea"})
    EXPECT_EQ(StandAt(PlacesOn(Obj(place)), 0.7), "") << place << ", each place held longer than a pay-in waits";
}

TEST_F(FirstShopZones, StandingOnTheHaulersSignOpensNoMiniGame) {
  const glm::vec3 sign = At("Store/Stage0/HireHauler_0");
  Obj("Player").transform().SetPosition(sign);
  StepSeconds(0.6);  // a ring under the player would be more than half full
  EXPECT_EQ(StandAt({sign}, 0.6), "");
  EXPECT_FALSE(Obj("VacuumRoom").activeSelf()) << "the vacuum mini-game stays shut";
}

}  // namespace
}  // namespace grocer
