// The free-upgrade button: a click shows a rewarded video, and its reward runs what the scene
// wired to OnRewardGained (here a free level of the speed upgrade).
#include "upgrades/free_upgrade_button.h"

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "core/economy_manager.h"
#include "platform/analytics.h"
#include "platform/ui/button.h"
#include "support/engine_fixture.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {
namespace {

// Clicks a free-upgrade button and follows the reward from the ads manager through the scene's
// OnRewardGained entry to the speed upgrade's level. The click only starts the video; the reward
// arrives on a later frame, so each test steps the engine before it reads the level. Whether a
// video is available is fixed when the scene loads, which is why each test calls LoadStore itself.
class FreeButton : public testing::EngineTest {
 protected:
  void LoadStore(bool adAvailable) {
    Load(std::string(R"({"objects":[
      {"name":"Ads","components":[{"type":"AdsManager","rewardedAvailable":)") + (adAvailable ? "true" : "false") + R"(}]},
      {"name":"Economy","components":[{"type":"EconomyManager"}]},
      {"name":"Upgrades","components":[{"type":"UpgradeManager"}],"children":[
        {"name":"Speed","components":[{"type":"SpeedUpgrade","upgradeName":"Speed","upgradeType":"Player",
          "costsList":[50,50,50,50,50,50,50,50,50,50]}]}]},
      {"name":"HUD","components":[{"type":"Canvas"}],"children":[
        {"name":"Free","components":[{"type":"RectTransform"},{"type":"Button"},
          {"type":"FreeUpgradeButton","upgradeName":"Free-Speed","OnRewardGained":[
            {"target":"Upgrades/Speed","component":"SpeedUpgrade","call":"FreeUpgrade"}]}]}]}]})");
    Step();
  }
  Button& button() { return *Obj("HUD/Free").GetComponent<Button>(); }
  SpeedUpgrade& speed() { return *UpgradeManager::Instance()->GetUpgrade<SpeedUpgrade>(); }
  AdsManager& ads() { return *AdsManager::Instance(); }
};

TEST_F(FreeButton, TheRewardOfTheVideoGrantsAFreeLevel) {
  LoadStore(true);
  EXPECT_TRUE(ads().suggested.empty()) << "a video is there: nothing to suggest";
  button().Click();
  // The button's upgradeName serves as the placement name, and it comes back in the analytics
  // event below.
  EXPECT_EQ(ads().shownRewarded, std::vector<std::string>{"Free-Speed"});
  EXPECT_EQ(speed().Level(), 0) << "the reward comes when the video ends";
  Step();
  EXPECT_EQ(speed().Level(), 1);
  // A paid level costs 50 in this scene, and none of that shows in the balance.
  EXPECT_FLOAT_EQ(EconomyManager::Instance()->Currency(), 0) << "free: nothing charged";
  std::vector<AnalyticsEvent> rewards;
  // Ad events share one name and differ by action, so the reward is picked out by that field. The
  // event is const here, so every ad event must carry an "action" key for this lookup to be valid.
  for (const AnalyticsEvent& e : Analytics::SentNamed(Analytics::kAdEvent))
    if (e.fields["action"] == "RewardReceived") rewards.push_back(e);
  // Stops the test on a wrong count, since the next check reads the first element.
  ASSERT_EQ(rewards.size(), 1u) << "the analytics file hears the reward once";
  // Compares the whole object, so an extra field fails as much as a missing one.
  EXPECT_EQ(rewards[0].fields, (nlohmann::json{{"action", "RewardReceived"},
                                               {"adType", "RewardedVideo"},
                                               {"network", "ad"},
                                               {"placement", "Free-Speed"}}));
  EXPECT_EQ(Obj("HUD/Free").transform().localScale(), glm::vec3(1)) << "a free button does not squeeze";
  Step(5);
  EXPECT_EQ(speed().Level(), 1) << "one video, one reward";
}

TEST_F(FreeButton, WithoutAVideoItSuggestsOneAndAClickDoesNothing) {
  LoadStore(false);
  // The suggestion is made without any click, once the button finds no video.
  EXPECT_EQ(ads().suggested, std::vector<std::string>{"Free-Speed"});
  button().Click();
  // More frames than a reward needs to arrive, so a late one would be caught.
  Step(3);
  EXPECT_TRUE(ads().shownRewarded.empty());
  EXPECT_EQ(speed().Level(), 0);
}

TEST_F(FreeButton, ARewardAfterTheButtonIsGoneGrantsNothing) {
  LoadStore(true);
  button().Click();
  scene().Destroy(Obj("HUD/Free"));
  // Destroy only marks the object; flushing removes it now, while the video's reward is still
  // pending.
  scene().FlushDestroyed();  // gone before the video ends
  Step(2);
  // The reward must find its listener gone and neither run the wired call nor touch the destroyed
  // button.
  EXPECT_EQ(scene().Find("HUD/Free"), nullptr);
  EXPECT_EQ(speed().Level(), 0);
}

}  // namespace
}  // namespace grocer
