// The player's speed levels in the real game, played headless: a free level from a watched video
// speeds the player up at once and counts for the quest that asks for a faster player like a
// bought one; at the top level the free level offers no video; and a level bought the moment the
// quest shows the upgrades button counts for that quest.
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "core/economy_manager.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/ui/button.h"
#include "player/player_movement.h"
#include "support/engine_fixture.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"
#include "upgrades/upgrade_panel_button.h"

namespace grocer {
namespace {

constexpr int kSpeedQuest = 9;  // "Open the upgrades and make yourself faster"

class SpeedLevels : public testing::EngineTest {
 protected:
  void Open(int questLevel, int speedLevel = 0) {
    PlayerPrefs::SetInt("QuestLevel", questLevel);
    PlayerPrefs::SetInt("SpeedPlayerlevel", speedLevel);
    if (questLevel > kSpeedQuest) PlayerPrefs::SetInt("UpgradeBtnUpgradesButton", 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    StepSeconds(1);
  }
  SpeedUpgrade& Speed() { return *UpgradeManager::Instance()->GetUpgrade<SpeedUpgrade>(); }
  float Walking() { return Obj("Player").GetComponent<PlayerMovement>()->movementSpeed; }
  bool Click(const std::string& path) { return Obj(path).GetComponent<Button>()->Click(); }
  void OpenUpgrades() {
    ASSERT_TRUE(Click("HUD/UpgradesButton"));
    StepSeconds(0.4);  // the panel pops open
  }
};

TEST_F(SpeedLevels, AFreeLevelSpeedsThePlayerAtOnceAndCountsForTheSpeedQuest) {
  Open(kSpeedQuest);
  const float before = Walking();
  OpenUpgrades();
  ASSERT_TRUE(Click("HUD/UpgradePanel/Header/FreeLevel"));
  StepSeconds(0.2);  // the tests' video ends at once
  EXPECT_EQ(Speed().Level(), 1);
  EXPECT_FLOAT_EQ(Walking(), Speed().CurrentValue()) << "the new level walks now, not after a restart";
  EXPECT_GT(Walking(), before);
  EXPECT_EQ(PlayerPrefs::GetInt("QuestLevel"), kSpeedQuest + 1) << "a free level is a level";
}

TEST_F(SpeedLevels, AtTheTopLevelTheFreeLevelOffersNoVideo) {
  Open(1000, 10);
  OpenUpgrades();
  Click("HUD/UpgradePanel/Header/FreeLevel");
  StepSeconds(0.5);
  EXPECT_TRUE(AdsManager::Instance()->shownRewarded.empty()) << "a video that could give nothing";
  EXPECT_EQ(Speed().Level(), 10);
}

TEST_F(SpeedLevels, ALevelBoughtAsSoonAsTheUpgradesButtonShowsCountsForTheSpeedQuest) {
  Open(kSpeedQuest - 1);
  auto* upgrades = Obj("HUD/UpgradesButton").GetComponent<UpgradePanelButton>();
  ASSERT_FALSE(upgrades->Unlocked());
  EconomyManager::Instance()->AddCurrency(100);  // collects the 60 of the quest before
  ASSERT_EQ(PlayerPrefs::GetInt("QuestLevel"), kSpeedQuest);
  for (int i = 0; i < 300 && !upgrades->Unlocked(); ++i) Step();
  ASSERT_TRUE(upgrades->Unlocked());
  OpenUpgrades();
  ASSERT_TRUE(Click("HUD/UpgradePanel/Pages/Player/SpeedButton"));
  EXPECT_EQ(Speed().Level(), 1);
  StepSeconds(2);
  EXPECT_EQ(PlayerPrefs::GetInt("QuestLevel"), kSpeedQuest + 1) << "the level bought counts";
}

}  // namespace
}  // namespace grocer
