// The vacuum mini-game: a piece of trash tapped twice counts once, taps after the fourth do
// nothing, the vacuum's brush paints the dirt layer until it reports the floor clean, and a clean
// report in the first second is ignored.
#include "minigames/clean_mini_game_control.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/paint/paintable_mask.h"
#include "platform/input.h"
#include "platform/render/camera.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Runs the vacuum mini-game in a small room seen from straight above, with real taps projected
// through the camera. Four pieces of trash bring out the cleaner, whose brush paints the dirt
// mask; at the threshold of 0.4 the floor-clean event calls CleanGround, which hides the dirt. The
// pieces sit on layer 11, matching the game's _layer value of 2048, which is 1 << 11. The clean
// report counts only after the first second, so tests depend on how long ago the game was entered.
constexpr const char* kRoom = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera"}, {"type": "CameraBrain", "defaultBlend": 0}]},
  {"name": "Vacuum", "components": [{"type": "CleanMiniGameControl", "MinigameName": "Vacuum",
     "miniGameCamera": "Vacuum/Cam", "_layer": 2048, "_vacuumCleaner": "Vacuum/Cleaner", "vacummPos": "Vacuum/Stop",
     "onFloorClean": [{"target": "Vacuum", "component": "CleanMiniGameControl", "call": "CleanGround"}]}],
   "children": [
     {"name": "Cam", "active": false, "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"type": "VirtualCamera", "priority": 50}]},
     {"name": "Dirt", "components": [{"type": "PaintableMask", "resolution": 8, "size": [2, 2], "threshold": 0.4}]},
     {"name": "T0", "layer": 11, "position": [-2, 0, 2], "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "MeshRenderer"}]},
     {"name": "T1", "layer": 11, "position": [2, 0, 2], "components": [{"type": "BoxCollider", "isTrigger": true}]},
     {"name": "T2", "layer": 11, "position": [-2, 0, -2], "components": [{"type": "BoxCollider", "isTrigger": true}]},
     {"name": "T3", "layer": 11, "position": [2, 0, -2], "components": [{"type": "BoxCollider", "isTrigger": true}]},
     {"name": "T4", "layer": 11, "position": [0, 0, 3], "components": [{"type": "BoxCollider", "isTrigger": true}]},
     {"name": "Stop", "position": [-0.5, 0, -0.5]},
     {"name": "Cleaner", "active": false, "position": [-0.5, 0, -0.5], "components": [{"type": "PaintBrush", "radius": 0.6}]}]}
]})";

class VacuumGame : public testing::EngineTest {
 protected:
  // The screen size is set before anything is projected to pixels. The game is entered here with
  // one frame stepped, so each test starts inside the first second, before taps and clean reports
  // count.
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreenSize(540, 960);
    Load(kRoom);
    game().EnterMinigame(0);
    Step();
  }
  CleanMiniGameControl& game() { return *Obj("Vacuum").GetComponent<CleanMiniGameControl>(); }
  // Projects the object's position to a pixel and presses there for one frame, then releases for
  // one, so consecutive calls are separate taps. The object must be in the main camera's view.
  void TapOn(const std::string& path) {
    glm::vec3 screen = Camera::main()->WorldToScreenPoint(Obj(path).transform().position());
    Input::SetPointer({screen.x, screen.y}, true);
    Step();
    Input::SetPointer({screen.x, screen.y}, false);
    Step();
  }
};

TEST_F(VacuumGame, TrashCountsOncePerPieceAndTheFourthCallsTheVacuum) {
  // Waits out the first second, in which taps are not accepted yet.
  StepSeconds(1.1);
  TapOn("Vacuum/T0");
  TapOn("Vacuum/T0");
  EXPECT_EQ(game().trashCount, 1) << "its collider is off, so the second tap passes through";
  for (const char* t : {"Vacuum/T1", "Vacuum/T2", "Vacuum/T3"}) TapOn(t);
  EXPECT_EQ(game().trashCount, 4);
  EXPECT_FALSE(game().IsCanTouch);
  EXPECT_TRUE(Obj("Vacuum/Cleaner").activeSelf());
  // T4 has not been tapped and its collider is still on, so it is the game's own state that must
  // ignore this tap.
  TapOn("Vacuum/T4");
  EXPECT_EQ(game().trashCount, 4) << "taps after the fourth are ignored";
  StepSeconds(1.1);
  EXPECT_NEAR(glm::length(Obj("Vacuum/Cleaner").transform().position() - glm::vec3(-0.5f, 0, -0.5f)), 0, 1e-3f);
  EXPECT_TRUE(Obj("Vacuum/Dirt").activeSelf()) << "a quarter of the floor under the brush is not yet clean";
  // The dirt is 2 by 2 around the origin, and the brush of radius 0.6 covers about one quarter
  // from each place. The first quarter stays under 0.4; the opposite one brings the share to about
  // 0.5, which passes it.
  Obj("Vacuum/Cleaner").transform().SetPosition({0.5f, 0, 0.5f});
  Step();
  EXPECT_GT(Obj("Vacuum/Dirt").GetComponent<PaintableMask>()->PaintedShare(), 0.4f);
  EXPECT_FALSE(Obj("Vacuum/Dirt").activeSelf()) << "half wiped: the threshold; the dirt layer goes";
}

// Calls CleanGround directly, without painting, once before and once after the first second, so
// canClean decides whether the dirt goes.
TEST_F(VacuumGame, ACleanReportInTheFirstSecondIsIgnored) {
  EXPECT_FALSE(game().canClean);
  game().CleanGround();
  EXPECT_TRUE(Obj("Vacuum/Dirt").activeSelf());
  StepSeconds(1.1);
  EXPECT_TRUE(game().canClean) << "on real time, so it also counts once the store is paused";
  game().CleanGround();
  EXPECT_FALSE(Obj("Vacuum/Dirt").activeSelf());
}

}  // namespace
}  // namespace grocer
