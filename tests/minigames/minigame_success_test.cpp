// A mini-game played out ends with a short word on what it gave, and its own screen (title,
// hints) goes with it at once so the store's HUD comes back clean; one closed by an interruption
// ends silently.
#include <gtest/gtest.h>

#include "minigames/minigame.h"
#include "platform/ui/canvas.h"
#include "platform/ui/player_notice.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

constexpr const char* kMinigame = R"({"objects": [
  {"name": "Game", "components": [{"type": "Minigame", "miniGameCamera": "Game/Cam", "successText": "Shelf full!"}],
   "children": [{"name": "Cam", "active": false, "components": [{"type": "VirtualCamera"}]},
                {"name": "UI", "components": [{"type": "Canvas"}]}]}
]})";

class MinigameSuccess : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerNotice::Clear();
    Load(kMinigame);
    Step();
  }
  void TearDown() override {
    PlayerNotice::Clear();
    EngineTest::TearDown();
  }
  Minigame& game() { return *Obj("Game").GetComponent<Minigame>(); }
  bool TitleShown() { return Obj("Game/UI").GetComponent<Canvas>()->enabled(); }
};

TEST_F(MinigameSuccess, PlayedOutItSaysWhatItGaveAndItsScreenGoesAtOnce) {
  game().EnterMinigame(0);
  Step();
  EXPECT_TRUE(TitleShown());
  EXPECT_FALSE(PlayerNotice::Current().has_value());
  game().ExitMiniGame(0);
  EXPECT_EQ(PlayerNotice::Current().value_or("nothing"), "Shelf full!");
  EXPECT_FALSE(TitleShown()) << "the mini-game's title does not linger over the HUD";
  game().EnterMinigame(0);
  EXPECT_TRUE(TitleShown()) << "and is back for the next round";
}

TEST_F(MinigameSuccess, InterruptedItEndsSilently) {
  game().EnterMinigame(0);
  Step();
  Minigame::LeaveRunning();
  EXPECT_FALSE(PlayerNotice::Current().has_value());
  EXPECT_FALSE(TitleShown());
}

}  // namespace
}  // namespace grocer
