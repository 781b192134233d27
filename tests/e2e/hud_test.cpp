// The HUD of the real game, played headless: the balance label, the upgrade panel opened from its
// HUD button with its player, staff and products tabs, and levels bought (or refused) through the
// cards on the tabs' pages.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "ui/button_panel_control.h"
#include "ui/ui_manager.h"
#include "upgrades/upgrade_button.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::RunGame;
using testing::TempDir;

// Ends in a slash so that a card's name can be appended directly. It covers the player tab's page
// only; cards on other tabs need their own path.
const char* kButtons = "HUD/UpgradePanel/Pages/Player/";
// The upgrades button shows once the guided quests have introduced it; these runs start past that.
const char* kUpgradesButtonKey = "UpgradeBtnUpgradesButton";
// The same key as above in the `key=value` form that `--set-int` takes; the two have to be changed
// together.
const char* kUpgradesShown = "UpgradeBtnUpgradesButton=1";

// Every one-line state the script's `dump` commands printed, in order.
std::vector<json> ScriptDumps(const AppRun& run) {
  // The output also carries other messages, such as the one about a button that cannot be used, so
  // only lines that begin and end with braces are parsed.
  std::vector<json> dumps;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{' && line.back() == '}') dumps.push_back(json::parse(line));
  return dumps;
}

// Returns a reference into `state`, so the caller must keep the dump in a variable for as long as
// it uses the entry; passing a temporary would leave the reference dangling.
const json& Entry(const json& state, const std::string& path) {
  for (const json& entry : state["objects"])
    if (entry["path"] == path) return entry;
  // Throwing fails the test with the missing path in its message, instead of comparing against an
  // empty value.
  throw std::runtime_error("no object " + path + " in the dump");
}

// The price of an upgrade's first level, as the game scene sets it.
float FirstCost(const std::string& upgradeObject) {
  // Reading the price from the scene lets the tests follow a change of prices. The upgrade has to
  // be the first component of a direct child of the root "Upgrades".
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
    // `then` is appended as script text, so each of its commands needs its own line ending. The
    // half second lets the panel finish opening before the first of them runs.
    std::string script = save_.File("play.txt", "wait 6\nkey Up\nclick HUD/UpgradesButton\nwait 0.5\n" + then);
    // `--dump-state` gives the state at the end of the run, read through `State()`; a `dump`
    // inside the script gives one from the middle, read through `ScriptDumps`.
    AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save_.str(), "--dump-state", "--set-int",
                          kUpgradesShown});
    // An ASSERT cannot be used here, because it returns without a value and this method has to
    // return the run.
    EXPECT_EQ(run.code, 0) << run.err;
    return run;
  }
  // Every test gets a new fixture and with it a new directory, so no purchase carries over from
  // one test to the next.
  TempDir save_{"hud"};
};

TEST_F(Hud, BuyingPlayerSpeedRaisesItsLevelChargesItsPriceAndShowsTheNewCounter) {
  const float cost = FirstCost("Speed");
  ASSERT_LE(cost, 100) << "the test buys with the developer key's 100";
  AppRun run = Play(std::string("dump\nclick ") + kButtons + "SpeedButton\nframes 2\n");
  json before = ScriptDumps(run).at(0);
  EXPECT_EQ(Entry(before, "HUD/Balance/Amount")["text"], "100");
  EXPECT_EQ(Entry(before, std::string(kButtons) + "SpeedButton/Bar/Level")["text"], "0/10");
  EXPECT_EQ(Entry(before, std::string(kButtons) + "SpeedButton")["interactable"], true);

  json after = run.State();
  EXPECT_EQ(after["prefs"]["SpeedPlayerlevel"]["value"], 1);
  EXPECT_FLOAT_EQ(after["prefs"]["Currency"]["value"].get<float>(), 100 - cost);
  EXPECT_EQ(Entry(after, std::string(kButtons) + "SpeedButton/Bar/Level")["text"], "1/10");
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
  EXPECT_EQ(Entry(after, std::string(kButtons) + "CapacityButton/Bar/Level")["text"], "0/5");
}

// A profit level leaves fractions in the balance: just short of a price, the HUD must not read
// as if the price were paid.
TEST_F(Hud, ABalanceJustShortOfAPriceReadsLessThanThePrice) {
  const float cost = FirstCost("Speed");
  const std::string balance = "Currency=" + std::to_string(cost - 0.4f);
  std::string script = save_.File("short.txt", "wait 6\nclick HUD/UpgradesButton\nwait 0.5\ndump\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save_.str(), "--set-int", kUpgradesShown,
                        "--set-float", balance});
  ASSERT_EQ(run.code, 0) << run.err;
  json state = ScriptDumps(run).at(0);
  EXPECT_EQ(Entry(state, "HUD/Balance/Amount")["text"], std::to_string(static_cast<int>(cost) - 1));
  EXPECT_EQ(Entry(state, std::string(kButtons) + "SpeedButton/Price/Cost")["text"],
            std::to_string(static_cast<int>(cost)));
  EXPECT_EQ(Entry(state, std::string(kButtons) + "SpeedButton")["interactable"], false) << "it cannot be bought";
}

TEST_F(Hud, TheClosedPanelTakesNoClicks) {
  // The script matches `Play` except that it never opens the panel. The 100 money is there, so a
  // level that stays at 0 is due to the closed panel and not to the price.
  std::string script = save_.File("closed.txt", std::string("wait 6\nkey Up\nclick ") + kButtons + "SpeedButton\nframes 2\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save_.str(), "--dump-state", "--set-int",
                        kUpgradesShown});
  ASSERT_EQ(run.code, 0) << run.err;
  json state = run.State();
  EXPECT_EQ(state["prefs"]["SpeedPlayerlevel"]["value"], 0);
  EXPECT_EQ(Entry(state, std::string(kButtons) + "SpeedButton")["interactable"], false);
  EXPECT_EQ(Entry(state, "HUD/UpgradesButton")["interactable"], true);
}

// Every key the store writes as it grows that opens a card of the staff tab.
const std::vector<std::string> kWholeStaff = {"ContentUnlockCashier", "ContentUnlockHauler", "ContentUnlockButcher"};
// The staff tab's cards, each in the row of the staff it upgrades.
const char* kStaffCards[] = {"Cashier/CashierSpeedButton", "Cashier/CashierEnergyButton", "Hauler/HaulerSpeedButton",
                             "Hauler/HaulerEnergyButton",  "Hauler/HaulerCapacityButton",  "Attendant/AttendantSpeedButton",
                             "Attendant/AttendantEnergyButton"};
// The key that reveals a card: "UpgradeBtn" + the card's object name.
std::string RevealKey(const std::string& card) { return "UpgradeBtn" + card.substr(card.find('/') + 1); }
// Each name serves twice, as "Tabs/<name>Tab" for the button and as "Pages/<name>" for the page it
// opens.
const char* kTabs[] = {"Player", "Staff", "Products"};

// The game scene in-process, on a phone-shaped screen, with the panel open on its first tab.
class HudLayout : public testing::EngineTest {
 protected:
  // Saved keys set before the scene loads, as a save of a grown store has them.
  virtual std::vector<std::string> Unlocked() const { return {}; }
  // The saved keys go in before the scene loads, because the tests need the store to start from
  // them. The layout is taken last, once the panel has had half a second to open.
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreenSize(540, 960);
    PlayerPrefs::SetInt(kUpgradesButtonKey, 1);
    // `Unlocked` is called from here and not from a constructor, where the override of a derived
    // fixture would not be reached yet.
    for (const std::string& key : Unlocked()) PlayerPrefs::SetInt(key, 1);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step();
    // This call toggles the panel: it opens it here, and a second call closes it again.
    UIManager::Instance()->ActiveUpgradePanel();
    StepSeconds(0.5);
    nodes_ = UILayout::BuildForScreen();
  }
  // Reads the layout stored in `nodes_`, not the live objects, so the layout must be rebuilt after
  // anything moves, opens or closes. An object without a node throws, with its path in the
  // message.
  UIRect Bounds(const std::string& path) {
    int node = UILayout::Find(nodes_, Obj(path));
    if (node < 0) throw std::runtime_error(path + " is not laid out");
    return nodes_[static_cast<size_t>(node)].ScreenBounds();
  }
  // Allows half a pixel for rounding on every side: against an outer edge at 540, an inner edge at
  // 540.4 passes and one at 540.6 does not.
  static bool Inside(const UIRect& inner, const UIRect& outer) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f && inner.max.x <= outer.max.x + 0.5f &&
           inner.max.y <= outer.max.y + 0.5f;
  }
  // The shared area must exceed half a pixel in both directions, so neighbours that merely touch
  // do not count. For rectangles that are apart, a side of the intersection is not positive and
  // the answer is false.
  static bool Overlap(const UIRect& a, const UIRect& b) {
    UIRect i = a.Intersect(b);
    return i.max.x - i.min.x > 0.5f && i.max.y - i.min.y > 0.5f;
  }
  // A tap on the tab's button, as the player gives it; then the screen is laid out again.
  void OpenTab(const std::string& tab) {
    // A failed ASSERT leaves only this helper, so the calling test carries on with the tab and
    // layout it had before.
    ASSERT_TRUE(Obj("HUD/UpgradePanel/Tabs/" + tab + "Tab").GetComponent<Button>()->Click()) << tab;
    // The step comes before the rebuild so that the layout shows the page just opened.
    Step();
    nodes_ = UILayout::BuildForScreen();
  }
  // Looks at the whole chain of parents: a card that is active itself still counts as hidden while
  // its page or the panel is closed.
  bool Shown(const std::string& path) { return Obj(path).activeInHierarchy(); }
  std::vector<UINode> nodes_;
};

// A store that has hired every kind of staff: every card has a place.
class HudLayoutOfAGrownStore : public HudLayout {
 protected:
  // A staff card needs two keys, the one its hire writes and its own reveal key, so both kinds are
  // set here.
  std::vector<std::string> Unlocked() const override {
    std::vector<std::string> keys = kWholeStaff;
    for (const char* card : kStaffCards) keys.push_back(RevealKey(card));
    return keys;
  }
};

TEST_F(HudLayoutOfAGrownStore, TheTwelveButtonsSitApartOnTheirTabsInsideTheOpenPanelAndTheHudStaysOnScreen) {
  const UIRect screen{{0, 0}, {540, 960}};
  const UIRect panel = Bounds("HUD/UpgradePanel");
  EXPECT_TRUE(Inside(panel, screen));
  const UIRect header = Bounds("HUD/UpgradePanel/Header");
  std::vector<UIRect> tabs;
  for (const char* tab : kTabs) {
    const std::string path = std::string("HUD/UpgradePanel/Tabs/") + tab + "Tab";
    UIRect r = Bounds(path);
    EXPECT_TRUE(Inside(r, panel)) << path;
    EXPECT_FALSE(Overlap(r, header)) << path;
    for (const char* part : {"/Icon", "/Label"}) EXPECT_TRUE(Inside(Bounds(path + part), r)) << path + part;
    // Each tab is compared with those before it, which checks every pair once; the cards below are
    // handled the same way.
    for (const UIRect& other : tabs) EXPECT_FALSE(Overlap(r, other)) << path;
    tabs.push_back(r);
  }
  size_t cardCount = 0;
  for (const char* tab : kTabs) {
    OpenTab(tab);
    std::vector<UIRect> cards;
    for (UpgradeButton* button : Obj(std::string("HUD/UpgradePanel/Pages/") + tab).GetComponentsInChildren<UpgradeButton>(true)) {
      const std::string path = button->transform().Path();
      // Comes before `Bounds`, which throws for an object that is not laid out, so a card that
      // stayed locked is reported by its path.
      ASSERT_TRUE(button->gameObject().activeInHierarchy()) << path << " is unlocked";
      UIRect card = Bounds(path);
      EXPECT_TRUE(Inside(card, panel)) << path;
      for (const UIRect& t : tabs) EXPECT_FALSE(Overlap(card, t)) << path << " stays clear of the tabs";
      for (const char* part : {"/Icon", "/Header", "/Bar", "/Price"}) EXPECT_TRUE(Inside(Bounds(path + part), card)) << path + part;
      for (const UIRect& other : cards) EXPECT_FALSE(Overlap(card, other)) << path;
      cards.push_back(card);
    }
    // Without this check a page that lost its cards would pass, since the loop above would have
    // nothing to test.
    EXPECT_FALSE(cards.empty()) << tab;
    cardCount += cards.size();
  }
  // Seven of these are the staff cards listed in `kStaffCards`; the other five are shared by the
  // player and products tabs.
  EXPECT_EQ(cardCount, 12u);
  for (const char* hud : {"HUD/Balance", "HUD/UpgradesButton"}) {
    EXPECT_TRUE(Inside(Bounds(hud), screen)) << hud;
    EXPECT_FALSE(Overlap(Bounds(hud), panel)) << hud << " stays usable while the panel is open";
  }
  // Screen y grows upwards from the bottom edge, so on a height of 960 the top is above 800 and
  // the bottom below 160.
  EXPECT_GT(Bounds("HUD/Balance").min.y, 800) << "the balance is at the top";
  EXPECT_LT(Bounds("HUD/UpgradesButton").max.y, 160) << "the panel button is at the bottom";
}

TEST_F(HudLayout, EachTabShowsItsOwnPageAndTintsThePanel) {
  std::vector<Color> tints;
  // The panel starts on the player tab, so going to products first makes both openings real
  // switches. The staff tab is left out because this store has hired nobody and does not show it.
  for (const char* tab : {"Products", "Player"}) {
    OpenTab(tab);
    for (const char* page : kTabs)
      EXPECT_EQ(Shown(std::string("HUD/UpgradePanel/Pages/") + page), std::string(page) == tab) << page << " with " << tab;
    for (const Color& other : tints) EXPECT_NE(Obj("HUD/UpgradePanel").GetComponent<Image>()->color, other) << tab;
    tints.push_back(Obj("HUD/UpgradePanel").GetComponent<Image>()->color);
  }
}

// A card on a closed tab misses the balance's changes; opening its tab brings it up to date, so an
// affordable level can be bought and an unaffordable one looks it.
TEST_F(HudLayout, ACardOnAClosedTabShowsWhetherItIsAffordableWhenItsTabOpens) {
  const std::string card = "HUD/UpgradePanel/Pages/Products/DeliveryTimeButton";
  // The zero on both sides of the large balance checks the change in each direction: the last
  // round must turn a card that was affordable grey again.
  for (float balance : {0.0f, 100000.0f, 0.0f}) {
    OpenTab("Player");
    EconomyManager::Instance()->SetCurrency(balance);
    OpenTab("Products");
    EXPECT_EQ(Obj(card).GetComponent<Button>()->IsInteractable(), balance > 0) << "with a balance of " << balance;
    // An `effectAmount` of 1 is the grey look and 0 the normal colours, so the picture must agree
    // with whether the button works.
    EXPECT_EQ(Obj(card + "/Price").GetComponent<Image>()->effectAmount, balance > 0 ? 0 : 1) << "with " << balance;
  }
}

TEST_F(HudLayout, TheClosedHudDrawsTheBalanceAndTheUpgradesButtonOverTheStore) {
  // Measured while the panel is still open, because the same spot is sampled after closing to show
  // that the card is gone from it.
  const UIRect openCard = Bounds(std::string(kButtons) + "SpeedButton");
  UIManager::Instance()->ActiveUpgradePanel();  // closed again
  StepSeconds(0.5);
  nodes_ = UILayout::BuildForScreen();
  std::vector<unsigned char> rgba;
  // Has to be an ASSERT: the code below indexes into `rgba` and needs the full 540 by 960 picture.
  ASSERT_TRUE(RenderToPixels(540, 960, rgba)) << LastScreenshotError();
  // The share of pixels inside `r` that `like` accepts (rows of `rgba` run from the top).
  auto shareIn = [&](const UIRect& r, auto like) {
    int hits = 0, all = 0;
    // Two pixels are left out on each side, so blended edges do not count against the colour being
    // looked for.
    for (int y = static_cast<int>(r.min.y) + 2; y < static_cast<int>(r.max.y) - 2; ++y)
      for (int x = static_cast<int>(r.min.x) + 2; x < static_cast<int>(r.max.x) - 2; ++x) {
        // Layout y runs from the bottom and picture rows from the top, hence 959 - y: y = 0 reads
        // row 959 and y = 959 reads row 0. Each pixel takes four bytes, of which the first three
        // are compared.
        const unsigned char* p = &rgba[(static_cast<size_t>(959 - y) * 540 + static_cast<size_t>(x)) * 4];
        ++all;
        hits += like(p[0], p[1], p[2]) ? 1 : 0;
      }
    // A rectangle too small to leave any pixels after the inset gives 0 instead of a division by
    // zero.
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
  };
  auto share = [&](const std::string& path, auto like) { return shareIn(Bounds(path), like); };
  auto nearWhite = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
  // The green range separates orange from yellow: (255, 150, 40) is accepted, (255, 210, 40) is
  // not. The coin's own test below has no upper limit on green, so it takes gold as well.
  auto orange = [](int r, int g, int b) { return r > 200 && g > 110 && g < 190 && b < 80; };
  EXPECT_GT(share("HUD/Balance", nearWhite), 0.4f) << "the white balance pill";
  EXPECT_GT(share("HUD/Balance/Coin", [](int r, int g, int b) { return r > 200 && g > 120 && b < 100; }), 0.3f)
      << "its gold coin";
  EXPECT_GT(share("HUD/UpgradesButton", orange), 0.4f) << "the orange upgrades button";
  EXPECT_LT(shareIn(openCard, nearWhite), 0.2f) << "the closed panel is not drawn";
}

TEST_F(HudLayout, CardsGreyOutWhenTheBalanceFallsShortAndColourAgainWhenItIsEnough) {
  const std::string card = std::string(kButtons) + "SpeedButton";
  Image& price = *Obj(card + "/Price").GetComponent<Image>();
  Text& cost = *Obj(card + "/Price/Cost").GetComponent<Text>();
  const Color white = cost.color;
  // No step runs between setting the balance and the checks, so an open card has to react within
  // the `SetCurrency` call itself.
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
  // Aims at the price, a child drawn on the card, so the test covers the case where something lies
  // between the finger and the button.
  glm::vec2 at = Bounds(std::string(kButtons) + "ProfitButton/Price").center();
  UIHit hit = UIInput::Raycast(nodes_, at);
  ASSERT_NE(hit.button, nullptr);
  EXPECT_EQ(hit.button->name(), "ProfitButton") << "labels and icons on the card let the touch reach its button";
  // Press and release each get a step of their own, so that the input is seen going down in one
  // frame and up in a later one.
  Input::SetPointer(at, true);
  Step();
  Input::SetPointer(at, false);
  Step();
  EXPECT_EQ(PlayerPrefs::GetInt("ProfitPlayerlevel"), 1);
}

// The staff tab and its cards wait for the store to hire the staff they upgrade; the keys are the
// ones the hires write.
struct StaffCase {
  // `unlocked` holds only the keys of the hires; `shownCards` must use the exact strings of
  // `kStaffCards`, since the test looks them up by text.
  const char* name;
  std::vector<std::string> unlocked;
  std::vector<std::string> shownCards;
};

void PrintTo(const StaffCase& c, std::ostream* os) { *os << c.name; }

// `WithParamInterface` adds only the parameter. `TestWithParam` would bring in a second `Test`
// base beside the one that `HudLayout` already has.
class HudStaffTab : public HudLayout, public ::testing::WithParamInterface<StaffCase> {
 protected:
  // Every reveal key is set in every case, so the hires alone decide which cards show.
  std::vector<std::string> Unlocked() const override {
    std::vector<std::string> keys = GetParam().unlocked;
    for (const char* card : kStaffCards) keys.push_back(RevealKey(card));
    return keys;
  }
};

TEST_P(HudStaffTab, ShowsTheCardsOfTheStaffTheStoreHas) {
  const StaffCase& c = GetParam();
  const bool any = !c.shownCards.empty();
  EXPECT_EQ(Shown("HUD/UpgradePanel/Tabs/StaffTab"), any);
  for (const char* tab : {"PlayerTab", "ProductsTab"}) EXPECT_TRUE(Shown(std::string("HUD/UpgradePanel/Tabs/") + tab));
  if (!any) return;
  const float firstRowTop = Bounds(std::string(kButtons) + "SpeedButton").max.y;
  OpenTab("Staff");
  float top = 0;
  for (const char* card : kStaffCards) {
    const std::string path = std::string("HUD/UpgradePanel/Pages/Staff/") + card;
    const bool want = std::find(c.shownCards.begin(), c.shownCards.end(), card) != c.shownCards.end();
    EXPECT_EQ(Shown(path), want) << card;
    // A row is headed by the kind of staff: its heading's top is the row's.
    if (want) top = std::max(top, Bounds(path.substr(0, path.rfind('/'))).max.y);
  }
  EXPECT_NEAR(top, firstRowTop, 0.5f) << "the first staff row sits at the top of the page, as the player tab's cards do";
}

// The cases with gaps matter most: with a hauler alone, the hauler row must move up into the place
// of the missing cashier row. The butcher key is what brings the attendant cards. `CaseName` is
// needed because test names cannot hold the spaces and commas used here.
INSTANTIATE_TEST_SUITE_P(
    Stores, HudStaffTab,
    ::testing::Values(StaffCase{"fresh store", {}, {}},
                      StaffCase{"a cashier hired",
                                {"ContentUnlockCashier"},
                                {"Cashier/CashierSpeedButton", "Cashier/CashierEnergyButton"}},
                      StaffCase{"a hauler hired first",
                                {"ContentUnlockHauler"},
                                {"Hauler/HaulerSpeedButton", "Hauler/HaulerEnergyButton", "Hauler/HaulerCapacityButton"}},
                      StaffCase{"the butcher counter bought, no hauler",
                                {"ContentUnlockCashier", "ContentUnlockButcher"},
                                {"Cashier/CashierSpeedButton", "Cashier/CashierEnergyButton",
                                 "Attendant/AttendantSpeedButton", "Attendant/AttendantEnergyButton"}},
                      StaffCase{"whole staff",
                                kWholeStaff,
                                {std::begin(kStaffCards), std::end(kStaffCards)}}),
    [](const ::testing::TestParamInfo<StaffCase>& info) { return testing::CaseName(info.param.name); });

// A cashier hired while the panel is closed: the next time the panel opens, its tab is there.
TEST_F(HudLayout, TheStaffTabAppearsWhenThePanelOpensAfterTheFirstHire) {
  EXPECT_FALSE(Shown("HUD/UpgradePanel/Tabs/StaffTab"));
  Button& upgrades = *Obj("HUD/UpgradesButton").GetComponent<Button>();
  // `SetUp` left the panel open, so the first click closes it and the same button opens it again
  // further down.
  ASSERT_TRUE(upgrades.Click());  // closed
  StepSeconds(0.5);
  // The keys are written straight to the saved values while the panel is closed, so the tab can
  // only be right if opening the panel looks at them again.
  PlayerPrefs::SetInt("ContentUnlockCashier", 1);
  PlayerPrefs::SetInt("UpgradeBtnCashierSpeedButton", 1);
  ASSERT_TRUE(upgrades.Click());  // open again
  StepSeconds(0.5);
  EXPECT_TRUE(Shown("HUD/UpgradePanel/Tabs/StaffTab"));
  OpenTab("Staff");
  EXPECT_TRUE(Shown("HUD/UpgradePanel/Pages/Staff/Cashier/CashierSpeedButton"));
  // Hiring a cashier must not bring in the rest of the staff: the hauler has neither its hire key
  // nor its reveal key.
  EXPECT_FALSE(Shown("HUD/UpgradePanel/Pages/Staff/Hauler/HaulerSpeedButton"));
}

}  // namespace
}  // namespace grocer
