// Interstitials in the real game, played headless: none during the guided start nor in the first
// ten minutes of play, and none over an open panel, a mini-game or a look-around:
// an interstitial that falls due meanwhile waits until the player is back in the store.
#include <gtest/gtest.h>

#include <functional>

#include "ads/ads_manager.h"
#include "minigames/minigame.h"
#include "minigames/sort_minigame.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "support/engine_fixture.h"
#include "ui/ui_manager.h"

namespace grocer {
namespace {

class AdPacing : public testing::EngineTest {
 protected:
  void Open(int questLevel, float playedSeconds) {
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Instant));
    PlayerPrefs::SetInt("QuestLevel", questLevel);
    PlayerPrefs::SetFloat("CaltulateTotalTime", playedSeconds);
    PlayerPrefs::SetInt("UpgradeBtnUpgradesButton", 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step();
  }
  size_t Interstitials() { return AdsManager::Instance()->shownInterstitials.size(); }
};

TEST_F(AdPacing, TheGuidedStartHasNoInterstitialHoweverLongItLasts) {
  Open(1, 2000);
  StepSeconds(30);
  EXPECT_EQ(Interstitials(), 0u) << "quest 2 after half an hour";
  EXPECT_FALSE(AdsManager::Instance()->AdsStarted());
}

TEST_F(AdPacing, AdvertsBeginWithFreePlayOnceTenMinutesArePlayed) {
  Open(1000, 590);
  StepSeconds(5);
  EXPECT_EQ(Interstitials(), 0u) << "free play, but not yet ten minutes";
  StepSeconds(10);
  EXPECT_EQ(Interstitials(), 1u);
}

TEST_F(AdPacing, TheLastGuidedQuestEndingBringsTheFirstInterstitial) {
  Open(34, 1000);  // a look-around of 3 s, then free play
  StepSeconds(2);
  EXPECT_EQ(Interstitials(), 0u);
  StepSeconds(6);
  EXPECT_EQ(Interstitials(), 1u);
}

struct Cover {
  const char* what;
  int questLevel;
  std::function<void()> open, close;
};

// An interstitial falls due half a second in, while something covers the store.
TEST_F(AdPacing, AnInterstitialDueWhileSomethingCoversTheStoreWaitsForIt) {
  auto panel = [] { UIManager::Instance()->ActiveUpgradePanel(); };
  auto nothing = [] {};
  const Cover covers[] = {
      {"the upgrade panel", 1000, panel, panel},
      {"a mini-game", 1000,
       [this] { Obj("Store/Stage0/MinigameSpots/SortSpot").GetComponent<SortMinigame>()->ActiveFakeMiniGame(); },
       [] { Minigame::LeaveRunning(); }},
      {"a look-around of 3 s", 22, nothing, nothing},
  };
  for (const Cover& cover : covers) {
    SCOPED_TRACE(cover.what);
    Engine::Instance().Reset();
    PlayerPrefs::SetInt("InterReady", 1);
    PlayerPrefs::SetFloat("InterstitialTimeRemain", 0.5f);
    Open(cover.questLevel, 1000);
    cover.open();
    StepSeconds(2.5);
    EXPECT_EQ(Interstitials(), 0u);
    cover.close();
    StepSeconds(1.5);
    EXPECT_EQ(Interstitials(), 1u) << "shown once the store is back";
  }
}

}  // namespace
}  // namespace grocer
