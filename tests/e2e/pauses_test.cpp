// The store's pauses meeting each other in the real game, played headless: a day that ends while
// a quest lets the player look around, or while a mini-game is opening. Each pause gives back only
// its own hold, so the day-end panel is always on screen while the day is over, and the store
// runs again (clock, controls, HUD) only once every pause is over.
#include <gtest/gtest.h>

#include "minigames/minigame.h"
#include "minigames/sort_minigame.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "player/player_movement.h"
#include "quests/quest_manager.h"
#include "support/engine_fixture.h"
#include "ui/day_night.h"
#include "ui/ui_manager.h"

namespace grocer {
namespace {

constexpr float kDayLength = 6 * 60;  // the game scene's day

class StorePauses : public testing::EngineTest {
 protected:
  // The game scene with `secondsLeft` of the day to go and the guided quests at `questLevel`.
  void Open(int questLevel, float secondsLeft) {
    PlayerPrefs::SetInt("QuestLevel", questLevel);
    PlayerPrefs::SetFloat("DayNight", kDayLength - secondsLeft);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step();
  }
  float HudAlpha() { return UIManager::Instance()->mainCanvas->alpha; }
  bool DayOverShown() { return Obj("HUD/DayEnd").activeInHierarchy() && HudAlpha() == 1; }
  bool PlayerFree() { return Obj("Player").GetComponent<PlayerMovement>()->movementActive; }
  DayNight& Day() { return *Obj("HUD/DayBar/Fill").GetComponent<DayNight>(); }
  // The panel's own button, as a tap would press it: refused while the HUD does not take touches.
  bool NextDay() { return Obj("HUD/DayEnd/Card/NextDay").GetComponent<Button>()->Click(); }
  void ExpectTheNextDayRuns() {
    ASSERT_TRUE(NextDay());
    const double before = Time::time;
    StepSeconds(1);
    EXPECT_GT(Time::time, before + 0.9) << "game time runs";
    EXPECT_GT(Day().elapsed(), 0.9f) << "the next day's clock runs";
    EXPECT_TRUE(PlayerFree());
    EXPECT_EQ(HudAlpha(), 1);
    EXPECT_FALSE(Obj("HUD/DayEnd").activeInHierarchy());
  }
};

TEST_F(StorePauses, ADayEndingDuringALookAroundShowsItsPanelOnceTheLookIsOver) {
  for (int quest : {22, 34}) {
    SCOPED_TRACE(quest);
    Open(quest, 1);
    StepSeconds(1.5);
    EXPECT_EQ(HudAlpha(), 0) << "the look-around hides the HUD";
    EXPECT_EQ(Time::timeScale, 1) << "the day waits for the look to end";
    StepSeconds(2.5);
    EXPECT_EQ(PlayerPrefs::GetInt("QuestLevel"), quest + 1) << "the look-around was finished";
    EXPECT_TRUE(DayOverShown());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_FALSE(PlayerFree());
    ExpectTheNextDayRuns();
  }
}

TEST_F(StorePauses, ADayEndingAsAMiniGameOpensIsOverWhenTheMiniGameCloses) {
  Open(1000, 0.3f);
  auto* opener = Obj("Store/Stage0/MinigameSpots/SortSpot").GetComponent<SortMinigame>();
  opener->ActiveFakeMiniGame();
  StepSeconds(1.5);
  EXPECT_EQ(Time::timeScale, 0) << "the mini-game stopped the store";
  ASSERT_TRUE(Minigame::Running());
  Minigame::LeaveRunning();
  Step(2);
  EXPECT_TRUE(DayOverShown());
  EXPECT_EQ(Time::timeScale, 0) << "the day is over: the store stays paused";
  EXPECT_FALSE(PlayerFree()) << "nobody walks under the day-end panel";
  ExpectTheNextDayRuns();
}

}  // namespace
}  // namespace grocer
