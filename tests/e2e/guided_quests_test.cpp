// The guided start played headless from a fresh save, as a tester would: each run reads the
// current quest from the state dump and does what its text asks with the player's own input
// (walking, waiting, tapping and clicking the HUD), and the next run goes on with the same save.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "support/app_runner.h"
#include "support/engine_fixture.h"
#include "support/guided_play.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::RunGame;
using testing::TempDir;

const char* kLoading = "wait 5.2\n";
// Back and forth over a dirty spot with the mop (the one place a stick is held).
const char* kMopOverTheSpot =
    "joystick 0 -1\nwait 0.2\njoystick 1 0\nwait 0.3\n"
    "joystick 0 1\nwait 0.12\njoystick -1 0\nwait 0.5\njoystick 0 1\nwait 0.12\njoystick 1 0\nwait 0.5\n"
    "joystick 0 1\nwait 0.12\njoystick -1 0\nwait 0.5\njoystick 0 1\nwait 0.12\njoystick 1 0\nwait 0.5\n"
    "release\nwait 0.5\n";
const int kQuestsTheTestMustPass = 10;  ///< the first store's introduction, at least
// A crate from the delivery area onto the vegetable shelf.
const char* kCrateOntoVegetableShelf =
    "walkto Store/Delivery/Spots/Pos\nwait 0.5\nwalkto Store/Stage0/ShelveZone_Vegetable/Shelf/RefillZone\nwait 2\n";

// The vegetable shelf can take a crate: at least two of its slots are empty.
bool ShelfWantsACrate(const json& state) {
  for (const json& o : state["objects"])
    if (o["path"] == "Store/Stage0/ShelveZone_Vegetable/Shelf" && o.contains("shelf"))
      return o["active"].get<bool>() && o["shelf"]["slots"].get<int>() - o["shelf"]["stocked"].get<int>() >= 2;
  return false;
}

bool SpendingGoal(const json& state) {
  for (const json& o : state["objects"])
    if (o["path"] == state["quest"].value("step", "") && o.contains("questStep"))
      return o["questStep"].value("spend", false);
  return false;
}

// What a player does for the current quest of `state`: go to its goal and do what the goal asks
// there, restocking the shelf first when it runs low (a player carrying a crate cannot serve).
std::string ActionsFor(const json& state) {
  const json& quest = state["quest"];
  const char* kRestock = ShelfWantsACrate(state) ? kCrateOntoVegetableShelf : "";
  const std::string kind = quest.value("kind", "");
  const std::string target = quest.value("target", "");
  std::ostringstream s;
  if (kind == "UnlockShelfQuest") {
    s << "walkto " << target << "\nwait 2\n";
  } else if (kind == "WaitProductQuest") {
    s << "wait 8\n";
  } else if (kind == "TargetCountQuest" || kind == "IncreaseHappy") {
    s << kRestock << "walkto " << target << "\nwait 30\n";
  } else if (kind == "MoneyControl" && SpendingGoal(state)) {
    s << "click HUD/UpgradesButton\nwait 0.5\nclick HUD/UpgradePanel/Pages/Player/SpeedButton\nwait 0.3\n"
         "click HUD/UpgradesButton\nwait 1\n";
  } else if (kind == "MoneyControl") {
    // Keep the shelf stocked, serve at the till the pile belongs to, then bank the notes.
    for (int round = 0; round < 2; ++round)
      s << kRestock << "walkto Store/Stage0/TillArea/PlayerPoint\nwait 15\nwalkto " << target << "\nwait 4\n";
  } else if (kind == "ColliderQuest") {
    s << "walkto " << target << "\nwait 1\n";
  } else if (kind == "RefillShelf") {
    s << "walkto Store/Delivery/Spots/Pos\nwait 0.5\nwalkto " << target << "\nwait 2\n";
  } else if (kind == "MultiplaRefillQuest") {
    // Customers empty the shelves while the player serves; then a crate goes back on.
    for (int round = 0; round < 2; ++round) s << kRestock << "walkto Store/Stage0/TillArea/PlayerPoint\nwait 20\n" << kCrateOntoVegetableShelf;
  } else if (kind == "TakeMopQuest" || kind == "BreakMopQuest") {
    s << "walkto " << target << "\nwait 1.5\n";
  } else if (kind == "CleanQuest") {
    // Customers' shopping dirties the floor while the player serves; then back and forth over
    // the spot that can be cleaned.
    s << "walkto Store/Stage0/TillArea/PlayerPoint\nwait 20\n";
    for (const json& o : state["objects"])
      if (o.contains("dirt") && o["dirt"].value("cleanable", false)) {
        s << "walkto " << o["path"].get<std::string>() << "\n" << kMopOverTheSpot;
        break;
      }
  } else if (kind == "LookQuest") {
    s << "wait 5\n";
  } else if (kind == "UpgradeQuest") {
    // The panel opens on the player tab; the delivery upgrades are on the products tab.
    static const std::map<std::string, std::string> clicks = {
        {"Quests/Steps/FasterShoes", "click HUD/UpgradePanel/Pages/Player/SpeedButton\n"},
        {"Quests/Steps/FasterDelivery",
         "click HUD/UpgradePanel/Tabs/ProductsTab\nframes 2\nclick HUD/UpgradePanel/Pages/Products/DeliveryTimeButton\n"}};
    s << "click HUD/UpgradesButton\nwait 0.5\n" << clicks.at(quest.value("step", ""))
      << "wait 0.3\nclick HUD/UpgradesButton\nwait 1\n";
  } else {
    ADD_FAILURE() << "no way to play a quest of kind '" << kind << "'";
  }
  return s.str();
}

json LastState(const AppRun& run) { return run.Dumps().back(); }

TEST(GuidedQuests, TheFirstTenQuestsOfAFreshSaveArePlayedFromTheDump) {
  TempDir save("guided");
  AppRun first = RunGame({"--headless", "--script", save.File("look.txt", std::string(kLoading) + "dump\n"),
                          "--save-dir", save.str()});
  ASSERT_EQ(first.code, 0) << first.err;
  json state = LastState(first);
  ASSERT_EQ(state["quest"]["level"], 0) << "a fresh save starts at the first quest";

  std::vector<std::string> played;
  // A run per quest, and a few more where one run is not enough (a slow crowd, an empty shelf).
  // The rest of the sequence plays the same way into free play; ten keep the test short.
  for (int attempt = 0; state["quest"]["level"].get<int>() < kQuestsTheTestMustPass && attempt < 30; ++attempt) {
    const json quest = state["quest"];
    ASSERT_TRUE(quest.contains("target")) << "every quest shows the player where to go: " << quest.dump();
    const int level = quest["level"];
    std::string script = save.File("quest.txt", kLoading + ActionsFor(state) + "dump\n");
    AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str()});
    ASSERT_EQ(run.code, 0) << run.err;
    state = LastState(run);
    const json& next = state["quest"];
    ASSERT_GE(next["level"].get<int>(), level) << "quests only move forward";
    if (next["level"].get<int>() > level) played.push_back(quest.value("text", ""));
    EXPECT_LE(attempt, 3 * (next["level"].get<int>() + 1)) << "slow going at " << next.dump();
  }
  EXPECT_GE(state["quest"]["level"].get<int>(), kQuestsTheTestMustPass) << "stuck at " << state["quest"].dump();
}

// The rest of the sequence in one sitting: the first store's quests are skipped with the developer
// key (each skip buys what its quest asked to buy), then the player goes on from the mop to the
// bigger store and free play, quitting and coming back while it holds the mop and while its
// cashier sleeps (neither is saved). Every quest is reached in well under a minute and a half.
class GuidedSitting : public testing::EngineTest {};

TEST_F(GuidedSitting, FromTheMopToFreePlayThroughTwoRestarts) {
  testing::GuidedPlayOptions options;
  options.skipTo = "TakeMop";
  options.restartAt = {"PutMopBack", "WakeCashier"};
  options.questLimitSeconds = 90;
  // The developer key buys what a skipped quest asked for, except on the first quest: its free
  // vegetable shelf is bought here as the player would.
  PlayerPrefs::SetInt("ShelveZone_VegetableStage0Shelves", 1);
  testing::GuidedPlayReport r = testing::PlayGuidedSequence(options, [] {
    Engine::Instance().Reset();
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  });
  std::ostringstream played;
  for (const testing::QuestTime& q : r.quests) played << q.level << " " << q.seconds << " s " << q.text << "\n";
  EXPECT_EQ(r.scriptError, "") << played.str();
  EXPECT_EQ(r.stuck, "") << played.str();
  EXPECT_TRUE(r.freePlay) << played.str();
  EXPECT_EQ(r.withoutTarget, "") << "every quest shows the player where to go";
  EXPECT_GE(r.quests.size(), 10u) << played.str();
  StepSeconds(2);  // the last completion's animation ends
  GameObject* panel = scene().Find("HUD/Mission");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf()) << "free play hides the mission panel";
}

}  // namespace
}  // namespace grocer
