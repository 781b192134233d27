// The words players read: every upgrade card says what it upgrades in plain words, staff rows
// have headings, and no id of the game's own (an upgrade's saved name, an advert placement) nor
// the word "interstitial" ever reaches the screen. The ids stay in the saved keys.
#include <gtest/gtest.h>

#include <set>

#include "ads/placement_titles.h"
#include "ads/rv_button.h"
#include "minigames/minigame_spot.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/input.h"
#include "platform/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "support/engine_fixture.h"
#include "ui/ui_manager.h"
#include "upgrades/free_upgrade_button.h"
#include "upgrades/upgrade.h"
#include "upgrades/upgrade_button.h"

namespace grocer {
namespace {

const char* kHiredStaffCards[] = {"CashierSpeedButton",   "CashierEnergyButton",  "HaulerSpeedButton",
                                  "HaulerEnergyButton",   "HaulerCapacityButton", "AttendantSpeedButton",
                                  "AttendantEnergyButton"};

class PlayerWords : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Normal));
    Input::SetScreenSize(540, 960);
    for (const char* key :
         {"UpgradeBtnUpgradesButton", "ContentUnlockCashier", "ContentUnlockHauler", "ContentUnlockButcher"})
      PlayerPrefs::SetInt(key, 1);
    for (const char* card : kHiredStaffCards) PlayerPrefs::SetInt(std::string("UpgradeBtn") + card, 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    StepSeconds(0.2);
  }
  // Every id the game uses for itself, but for those that are plain words ("Speed").
  std::set<std::string> Ids() {
    std::set<std::string> ids;
    for (Upgrade* u : scene().FindObjectsOfType<Upgrade>(true))
      if (u->upgradeName != u->displayName) ids.insert(u->upgradeName);
    for (const std::string& p : Placements()) ids.insert(p);
    return ids;
  }
  std::vector<std::string> Placements() {
    std::vector<std::string> placements = {"Unlock-Shelve-Reward"};
    for (auto* b : scene().FindObjectsOfType<FreeUpgradeButton>(true)) placements.push_back(b->upgradeName);
    for (auto* b : scene().FindObjectsOfType<RvButton>(true)) placements.push_back(b->rewardName);
    for (auto* b : scene().FindObjectsOfType<Megaphone>(true)) placements.push_back(b->upgradeName);
    return placements;
  }
  // The texts drawn now, by path.
  std::vector<std::pair<std::string, std::string>> ShownTexts() {
    std::vector<std::pair<std::string, std::string>> shown;
    for (const UINode& node : UILayout::BuildForScreen())
      if (auto* t = node.object->GetComponent<Text>(); t && t->enabled() && node.alpha > 0.001f && !t->text.empty())
        shown.emplace_back(node.object->transform().Path(), t->text);
    return shown;
  }
  void ExpectNoIds(const std::string& state) {
    const std::set<std::string> ids = Ids();
    for (const auto& [path, text] : ShownTexts()) {
      EXPECT_EQ(ids.count(text), 0u) << state << ": " << path << " shows the id " << text;
      for (const std::string& id : ids)
        if (id.find('-') != std::string::npos)
          EXPECT_EQ(text.find(id), std::string::npos) << state << ": " << path << ": " << text;
      std::string lower = text;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(lower.find("interstitial"), std::string::npos) << state << ": " << path << ": " << text;
    }
  }
};

TEST_F(PlayerWords, EveryCardReadsItsUpgradesPlainNameAndWhatALevelDoes) {
  for (Upgrade* upgrade : scene().FindObjectsOfType<Upgrade>(true)) {
    ASSERT_TRUE(upgrade->upgradeButton) << upgrade->upgradeName;
    const UpgradeButton& card = *upgrade->upgradeButton;
    EXPECT_FALSE(upgrade->displayName.empty()) << upgrade->upgradeName;
    EXPECT_FALSE(upgrade->description.empty()) << upgrade->upgradeName;
    EXPECT_EQ(card.headerText->text, upgrade->displayName) << upgrade->upgradeName;
    ASSERT_TRUE(card.descriptionText) << upgrade->upgradeName;
    EXPECT_EQ(card.descriptionText->text, upgrade->description) << upgrade->upgradeName;
    EXPECT_EQ(card.levelText->text.find(' '), std::string::npos) << card.levelText->text;
  }
  EXPECT_EQ(Obj("Upgrades/CashierEnergy").GetComponent<Upgrade>()->displayName, "Cashier stamina");
  EXPECT_EQ(Obj("HUD/UpgradePanel/Pages/Staff/Hauler/Heading").GetComponent<Text>()->text, "Hauler");
}

TEST_F(PlayerWords, NoScreenShowsAnIdOrTheWordInterstitial) {
  UIManager::Instance()->ActiveUpgradePanel();
  StepSeconds(0.5);
  for (const char* tab : {"Player", "Staff", "Products"}) {
    Obj(std::string("HUD/UpgradePanel/Tabs/") + tab + "Tab").GetComponent<Button>()->Click();
    Step();
    ExpectNoIds(std::string("the ") + tab + " tab");
  }
  UIManager::Instance()->ActiveUpgradePanel();
  StepSeconds(0.5);
  for (const char* panel : {"FreeSkatePanel", "SkatePanel", "FreeCapacityPanel", "CapacityPanel", "MoneyPanel"}) {
    Obj(std::string("HUD/OfferPanels/") + panel).SetActive(true);
    Step();
    ExpectNoIds(panel);
    Obj(std::string("HUD/OfferPanels/") + panel).SetActive(false);
  }
  AdsProvider::Current().ShowInterstitial("Interstitial");
  Step();
  ExpectNoIds("an interstitial");
}

// A quest's "0 / 60" stands near the balance: a word beside it says it is the quest's progress.
TEST_F(PlayerWords, TheQuestCounterSaysItCountsTheQuest) {
  PlayerPrefs::SetInt("QuestLevel", 8);  // "collect 60"
  Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  StepSeconds(0.5);
  bool counted = false, captioned = false;
  for (const auto& [path, text] : ShownTexts()) {
    if (path.rfind("HUD/Mission/Counter/", 0) != 0) continue;
    if (text.find(" / ") != std::string::npos) counted = true;
    else if (text.find("QUEST") != std::string::npos) captioned = true;
  }
  EXPECT_TRUE(counted) << "the quest shows its counter";
  EXPECT_TRUE(captioned) << "the counter is captioned as the quest's";
}

// A floating offer says what picking it up gives.
TEST_F(PlayerWords, EveryFloatingOfferSaysWhatItGives) {
  for (auto [offer, words] :
       {std::pair{"MoneyOffer", "+100"}, std::pair{"SkateOffer", "Skateboard"}, std::pair{"CapacityOffer", "Carry"}}) {
    std::shared_ptr<const Template> templ = scene().GetTemplate(offer);
    ASSERT_TRUE(templ) << offer;
    GameObject& spawned = SceneLoader::Instantiate(scene(), *templ, nullptr);
    std::string shown;
    for (Text* text : spawned.GetComponentsInChildren<Text>(true)) shown += text->text;
    EXPECT_NE(shown.find(words), std::string::npos) << offer << " shows \"" << shown << "\"";
  }
}

// A mini-game's ring on the floor says which game it opens.
TEST_F(PlayerWords, EveryMinigameRingSaysWhatItOpens) {
  std::vector<MinigameSpot*> spots = scene().FindObjectsOfType<MinigameSpot>(true);
  ASSERT_FALSE(spots.empty());
  for (MinigameSpot* spot : spots) {
    std::string words;
    for (Text* text : spot->gameObject().GetComponentsInChildren<Text>(true)) words += text->text;
    EXPECT_NE(words.find("game"), std::string::npos) << spot->transform().Path() << " has no caption";
  }
}

TEST_F(PlayerWords, EveryRewardedVideoSaysWhatItIsFor) {
  for (const std::string& placement : Placements()) {
    auto titled = std::find_if(PlacementTitles().begin(), PlacementTitles().end(),
                               [&](const auto& entry) { return entry.first == placement; });
    ASSERT_NE(titled, PlacementTitles().end()) << placement << " has no title";
    AdsProvider::Current().ShowRewardedVideo(placement);
    Step();
    GameObject* line = scene().Find("AdsRewarded/Cover/Placement");
    ASSERT_NE(line, nullptr) << placement;
    EXPECT_EQ(line->GetComponent<Text>()->text, titled->second);
    ExpectNoIds(placement);
    StepSeconds(6);
  }
}

}  // namespace
}  // namespace grocer
