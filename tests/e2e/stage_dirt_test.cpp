// Dirt in the grown store: every stage has floor spots of its own, on its walkable floor, and
// once the first shop's spots are all dirty the dirt goes on collecting in the newer stages.
#include <gtest/gtest.h>

#include "cleaning/dirt.h"
#include "cleaning/dirt_controller.h"
#include "platform/navigation/nav_mesh.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class StageDirt : public testing::EngineTest {
 protected:
  void LoadAtStage(int stage) {
    PlayerPrefs::SetInt("QuestLevel", 1000);
    PlayerPrefs::SetInt("NavmeshLevel", stage);
    // The first shop's spots are all dirty already (spots are keyed by name and list place).
    const char* firstShop[] = {"DirtSpotA0", "DirtSpotB1", "DirtSpotC2", "DirtSpotD3"};
    for (const char* spot : firstShop) PlayerPrefs::SetFloat(std::string(spot) + "DirtyValue", 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step(3);
  }
};

TEST_F(StageDirt, EachOpenStageCollectsDirtOnSpotsOfItsOwnOnItsFloor) {
  for (int stage = 1; stage <= 3; ++stage) {
    SCOPED_TRACE(stage);
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
    LoadAtStage(stage);
    DirtController& dirt = *DirtController::Instance();
    const std::string prefix = "Store/Stage" + std::to_string(stage) + "/";
    int own = 0;
    for (const Ref<Dirt>& spot : dirt.dirts) {
      if (!spot || spot->transform().Path().rfind(prefix, 0) != 0) continue;
      ++own;
      EXPECT_TRUE(spot->gameObject().activeInHierarchy()) << spot->transform().Path();
      NavMeshHit hit;
      EXPECT_TRUE(NavMesh::SamplePosition(spot->transform().position(), 0.3f, NavMesh::AllAreas, hit))
          << spot->transform().Path() << " lies off the walkable floor";
    }
    EXPECT_GE(own, 2);
    for (int draw = 0; draw < 10; ++draw) {
      dirt.FindClean();
      ASSERT_TRUE(dirt.targetDirt) << "a clean spot is left to collect dirt";
      EXPECT_EQ(dirt.targetDirt->transform().Path().find("Store/Stage0/"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace grocer
