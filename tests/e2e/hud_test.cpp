// The HUD of the real game, played headless: the balance label, the upgrade panel opened from its
// HUD button, and levels bought (or refused) through the panel's buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/economy_manager.h"
#include "platform/input.h"
#include "platform/render/screenshot.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_layout.h"
#include "support/app_runner.h"
#include "support/engine_fixture.h"
#include "ui/ui_manager.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::RunGame;
using testing::TempDir;

const char* kButtons = "HUD/UpgradePanel/Buttons/";
// The upgrades button shows once the guided quests have introduced it; these runs start past that.
const char* kUpgradesButtonKey = "UpgradeBtnUpgradesButton";
const char* kUpgradesShown = "UpgradeBtnUpgradesButton=1";

// Every one-line state the script's `dump` commands printed, in order.
std::vector<json> ScriptDumps(const AppRun& run) {
  std::vector<json> dumps;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{' && line.back() == '}') dumps.push_back(json::parse(line));
  return dumps;
}

const json& Entry(const json& state, const std::string& path) {
  for (const json& entry : state["objects"])
    if (entry["path"] == path) return entry;
  throw std::runtime_error("no object " + path + " in the dump");
}

// The price of an upgrade's first level, as the game scene sets it.
float FirstCost(const std::string& upgradeObject) {
  std::ifstream in(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  json scene = json::parse(in);
  for (const json& root : scene["objects"])
    if (root.value("name", "") == "Upgrades")
      for (const json& child : root["children"])
        if (child.value("name", "") == upgradeObject) return child["components"][0]["costsList"][0].get<float>();
  throw std::runtime_error("no upgrade " + upgradeObject);
}

class Hud : public ::testing::Test {
 protected:
  // Past the loading scene, 100 money from the developer key, the panel opened and given time to
  // pop up, then `then`.
  AppRun Play(const std::string& then) {
    std::string script = save_.File("play.txt", "wait 6\nkey Up\nclick HUD/UpgradesButton\nwait 0.5\n" + then);
    AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save_.str(), "--dump-state", "--set-int",
                          kUpgradesShown});
    EXPECT_EQ(run.code, 0) << run.err;
    return run;
  }
  TempDir save_{"hud"};
};

TEST_F(Hud, BuyingPlayerSpeedRaisesItsLevelChargesItsPriceAndShowsTheNewCounter) {
  const float cost = FirstCost("Speed");
  ASSERT_LE(cost, 100) << "the test buys with the developer key's 100";
  AppRun run = Play(std::string("dump\nclick ") + kButtons + "SpeedButton\nframes 2\n");
  json before = ScriptDumps(run).at(0);
  EXPECT_EQ(Entry(before, "HUD/Balance/Amount")["text"], "100");
  EXPECT_EQ(Entry(before, std::string(kButtons) + "SpeedButton/Bar/Level")["text"], "0/ 10");
  EXPECT_EQ(Entry(before, std::string(kButtons) + "SpeedButton")["interactable"], true);

  json after = run.State();
  EXPECT_EQ(after["prefs"]["SpeedPlayerlevel"]["value"], 1);
  EXPECT_FLOAT_EQ(after["prefs"]["Currency"]["value"].get<float>(), 100 - cost);
  EXPECT_EQ(Entry(after, std::string(kButtons) + "SpeedButton/Bar/Level")["text"], "1/ 10");
  EXPECT_EQ(Entry(after, "HUD/Balance/Amount")["text"], std::to_string(static_cast<int>(100 - cost)));
}

TEST_F(Hud, AButtonThePlayerCannotAffordIsGreyAndAClickOnItChangesNothing) {
  ASSERT_GT(FirstCost("Capacity"), 100);
  AppRun run = Play(std::string("dump\nclick ") + kButtons + "CapacityButton\nframes 2\n");
  json before = ScriptDumps(run).at(0);
  EXPECT_EQ(Entry(before, std::string(kButtons) + "CapacityButton")["interactable"], false);
  EXPECT_EQ(Entry(before, std::string(kButtons) + "SpeedButton")["interactable"], true) << "the panel is open";

  json after = run.State();
  EXPECT_NE(run.out.find("cannot be used now"), std::string::npos) << "the script was told";
  EXPECT_EQ(after["prefs"]["CapacityPlayerlevel"]["value"], 0);
  EXPECT_FLOAT_EQ(after["prefs"]["Currency"]["value"].get<float>(), 100);
  EXPECT_EQ(Entry(after, std::string(kButtons) + "CapacityButton/Bar/Level")["text"], "0/ 5");
}

TEST_F(Hud, TheClosedPanelTakesNoClicks) {
  std::string script = save_.File("closed.txt", std::string("wait 6\nkey Up\nclick ") + kButtons + "SpeedButton\nframes 2\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save_.str(), "--dump-state", "--set-int",
                        kUpgradesShown});
  ASSERT_EQ(run.code, 0) << run.err;
  json state = run.State();
  EXPECT_EQ(state["prefs"]["SpeedPlayerlevel"]["value"], 0);
  EXPECT_EQ(Entry(state, std::string(kButtons) + "SpeedButton")["interactable"], false);
  EXPECT_EQ(Entry(state, "HUD/UpgradesButton")["interactable"], true);
}

// The game scene in-process, on a phone-shaped screen, with the panel open.
class HudLayout : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreenSize(540, 960);
    PlayerPrefs::SetInt(kUpgradesButtonKey, 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step();
    UIManager::Instance()->ActiveUpgradePanel();
    StepSeconds(0.5);
    nodes_ = UILayout::BuildForScreen();
  }
  UIRect Bounds(const std::string& path) {
    int node = UILayout::Find(nodes_, Obj(path));
    if (node < 0) throw std::runtime_error(path + " is not laid out");
    return nodes_[static_cast<size_t>(node)].ScreenBounds();
  }
  static bool Inside(const UIRect& inner, const UIRect& outer) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f && inner.max.x <= outer.max.x + 0.5f &&
           inner.max.y <= outer.max.y + 0.5f;
  }
  static bool Overlap(const UIRect& a, const UIRect& b) {
    UIRect i = a.Intersect(b);
    return i.max.x - i.min.x > 0.5f && i.max.y - i.min.y > 0.5f;
  }
  std::vector<UINode> nodes_;
};

TEST_F(HudLayout, TheTwelveButtonsSitApartInsideTheOpenPanelAndTheHudStaysOnScreen) {
  const UIRect screen{{0, 0}, {540, 960}};
  const UIRect panel = Bounds("HUD/UpgradePanel");
  EXPECT_TRUE(Inside(panel, screen));
  std::vector<UIRect> cards;
  for (Transform* child : Obj("HUD/UpgradePanel/Buttons").transform().children()) {
    const std::string path = child->Path();
    UIRect card = Bounds(path);
    EXPECT_TRUE(Inside(card, panel)) << path;
    for (const char* part : {"/Icon", "/Header", "/Bar", "/Price"}) EXPECT_TRUE(Inside(Bounds(path + part), card)) << path + part;
    for (const UIRect& other : cards) EXPECT_FALSE(Overlap(card, other)) << path;
    cards.push_back(card);
  }
  EXPECT_EQ(cards.size(), 12u);
  for (const char* hud : {"HUD/Balance", "HUD/UpgradesButton"}) {
    EXPECT_TRUE(Inside(Bounds(hud), screen)) << hud;
    EXPECT_FALSE(Overlap(Bounds(hud), panel)) << hud << " stays usable while the panel is open";
  }
  EXPECT_GT(Bounds("HUD/Balance").min.y, 800) << "the balance is at the top";
  EXPECT_LT(Bounds("HUD/UpgradesButton").max.y, 160) << "the panel button is at the bottom";
}

TEST_F(HudLayout, TheClosedHudDrawsTheBalanceAndTheUpgradesButtonOverTheStore) {
  const UIRect openCard = Bounds("HUD/UpgradePanel/Buttons/SpeedButton");
  UIManager::Instance()->ActiveUpgradePanel();  // closed again
  StepSeconds(0.5);
  nodes_ = UILayout::BuildForScreen();
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(RenderToPixels(540, 960, rgba)) << LastScreenshotError();
  // The share of pixels inside `r` that `like` accepts (rows of `rgba` run from the top).
  auto shareIn = [&](const UIRect& r, auto like) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.min.y) + 2; y < static_cast<int>(r.max.y) - 2; ++y)
      for (int x = static_cast<int>(r.min.x) + 2; x < static_cast<int>(r.max.x) - 2; ++x) {
        const unsigned char* p = &rgba[(static_cast<size_t>(959 - y) * 540 + static_cast<size_t>(x)) * 4];
        ++all;
        hits += like(p[0], p[1], p[2]) ? 1 : 0;
      }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
  };
  auto share = [&](const std::string& path, auto like) { return shareIn(Bounds(path), like); };
  auto nearWhite = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
  auto orange = [](int r, int g, int b) { return r > 200 && g > 110 && g < 190 && b < 80; };
  EXPECT_GT(share("HUD/Balance", nearWhite), 0.4f) << "the white balance pill";
  EXPECT_GT(share("HUD/Balance/Coin", [](int r, int g, int b) { return r > 200 && g > 120 && b < 100; }), 0.3f)
      << "its gold coin";
  EXPECT_GT(share("HUD/UpgradesButton", orange), 0.4f) << "the orange upgrades button";
  EXPECT_LT(shareIn(openCard, nearWhite), 0.2f) << "the closed panel is not drawn";
}

TEST_F(HudLayout, CardsGreyOutWhenTheBalanceFallsShortAndColourAgainWhenItIsEnough) {
  const std::string card = "HUD/UpgradePanel/Buttons/SpeedButton";
  Image& price = *Obj(card + "/Price").GetComponent<Image>();
  Text& cost = *Obj(card + "/Price/Cost").GetComponent<Text>();
  const Color white = cost.color;
  EconomyManager::Instance()->SetCurrency(0);
  EXPECT_EQ(price.effectAmount, 1);
  EXPECT_FALSE(Obj(card).GetComponent<Button>()->IsInteractable());
  EconomyManager::Instance()->SetCurrency(1000);
  EXPECT_EQ(price.effectAmount, 0);
  EXPECT_EQ(cost.color, white);
  EXPECT_TRUE(Obj(card).GetComponent<Button>()->IsInteractable());
}

TEST_F(HudLayout, ATouchOnAnAffordableCardBuysItsLevel) {
  EconomyManager::Instance()->SetCurrency(1000);
  nodes_ = UILayout::BuildForScreen();
  glm::vec2 at = Bounds("HUD/UpgradePanel/Buttons/ProfitButton/Price").center();
  UIHit hit = UIInput::Raycast(nodes_, at);
  ASSERT_NE(hit.button, nullptr);
  EXPECT_EQ(hit.button->name(), "ProfitButton") << "labels and icons on the card let the touch reach its button";
  Input::SetPointer(at, true);
  Step();
  Input::SetPointer(at, false);
  Step();
  EXPECT_EQ(PlayerPrefs::GetInt("ProfitPlayerlevel"), 1);
}

}  // namespace
}  // namespace grocer
