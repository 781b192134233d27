// Upgrades: saved levels on a straight value line, bought with the balance through their buttons.
#include "upgrades/upgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/economy_manager.h"
#include "platform/audio/audio.h"
#include "platform/haptics.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "upgrades/upgrade_button.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {
namespace {

// One row of the table: the line runs from start at level 0 to end at maxLevel, and expected is
// the value at level. For example, level 3 of 10 from 20 to 10 gives 20 + (10 - 20) * 0.3 = 17.
struct CurveCase {
  int level, maxLevel;
  float start, end, expected;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << "level " << c.level << " of " << c.maxLevel << " from " << c.start << " to " << c.end << ": "
      << c.expected;
}

class ValueCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(ValueCurve, IsAStraightLine) {
  const CurveCase& c = GetParam();
  EXPECT_FLOAT_EQ(UpgradeValueAt(c.level, c.maxLevel, c.start, c.end), c.expected);
}

// The last two rows guard the edges: level 12 of 10 is held at the end value instead of running on
// to 8.8, and a maxLevel of 0 gives the start value, where a plain level / maxLevel would divide
// by zero.
INSTANTIATE_TEST_SUITE_P(Table, ValueCurve,
                         ::testing::Values(CurveCase{0, 10, 4, 8, 4}, CurveCase{5, 10, 4, 8, 6}, CurveCase{10, 10, 4, 8, 8},
                                           CurveCase{3, 10, 20, 10, 17},  // a time that shrinks
                                           CurveCase{12, 10, 4, 8, 8},    // past the end stays at the end
                                           CurveCase{3, 0, 4, 8, 4}),     // no levels at all
                         [](const ::testing::TestParamInfo<CurveCase>& info) {
                           // Test names must be unique and hold only letters, digits and
                           // underscores, so the floats go through NumberName. The expected value
                           // is not part of the name, so two rows that differ only there would
                           // clash.
                           const CurveCase& c = info.param;
                           return "Level" + std::to_string(c.level) + "Of" + std::to_string(c.maxLevel) + "From" +
                                  testing::NumberName(c.start) + "To" + testing::NumberName(c.end);
                         });

// A panel button as the HUD has it: the UI button with its greyscale, the name, the level counter
// over its fill bar, and the price.
const char* kSpeedButton = R"({"name":"SpeedButton","components":[{"type":"RectTransform"},{"type":"Image"},
  {"type":"Button"},{"type":"UIGreyscale"},{"type":"UpgradeButton","headerText":"./Header","levelText":"./Level",
   "costText":"./Cost","filledImage":"./Bar/Fill"}],"children":[
  {"name":"Header","components":[{"type":"Text"}]},
  {"name":"Level","components":[{"type":"Text"}]},
  {"name":"Bar","components":[{"type":"Image"}],"children":[{"name":"Fill","components":[{"type":"Image"}]}]},
  {"name":"Cost","components":[{"type":"Text"}]}]})";

// Tests call LoadStore before the helpers below, which dereference what they look up without a
// null check.
class Upgrades : public testing::EngineTest {
 protected:
  // A store with the money manager and one speed upgrade (start level `level`), bought through
  // its panel button.
  void LoadStore(int level = 0, const char* costs = "[10, 15.7, 12.7, 30, 40, 50, 60, 70, 80, 90]",
                 const std::string& managerExtras = "") {
    // The scene is pasted together as text: costs must be a JSON array, and managerExtras must
    // start with a comma because it follows the UpgradeManager component in the same list.
    Load(std::string(R"({"objects":[
      {"name":"Economy","components":[{"type":"EconomyManager"}]},
      {"name":"Panel","components":[{"type":"Canvas"}],"children":[)" + std::string(kSpeedButton) + R"(]},
      {"name":"Upgrades","components":[{"type":"UpgradeManager"})" + managerExtras + R"(],"children":[
        {"name":"Speed","components":[{"type":"SpeedUpgrade","upgradeName":"Speed","upgradeType":"Player",
          "level":)") + std::to_string(level) + R"(,"maxLevel":10,"startValue":4,"endValue":8,
          "upgradeButton":"Panel/SpeedButton","costsList":)" + costs + R"(}]}]}]})");
    Step();
  }
  SpeedUpgrade& speed() { return *UpgradeManager::Instance()->GetUpgrade<SpeedUpgrade>(); }
  Button& button() { return *Obj("Panel/SpeedButton").GetComponent<Button>(); }
  const std::string& Label(const char* child) {
    return Obj(std::string("Panel/SpeedButton/") + child).GetComponent<Text>()->text;
  }
  float Fill() { return Obj("Panel/SpeedButton/Bar/Fill").GetComponent<Image>()->fillAmount; }
  EconomyManager& economy() { return *EconomyManager::Instance(); }
};

// The key joins the upgrade's name, its type and "level". The default of -1 tells a missing key
// from a saved 0. Level 1 of 10 between 4 and 8 gives 4 + 4 * 0.1 = 4.4, and asking for a kind the
// scene lacks gives null.
TEST_F(Upgrades, FirstReadSavesTheScenesLevel) {
  LoadStore(1);
  EXPECT_EQ(PlayerPrefs::GetInt("SpeedPlayerlevel", -1), 1);
  EXPECT_FLOAT_EQ(speed().CurrentValue(), 4.4f);
  EXPECT_EQ(UpgradeManager::Instance()->GetUpgrade<HaulerSpeedUpgrade>(), nullptr);
}

TEST_F(Upgrades, AClickBuysOneLevelAndChargesItsTruncatedPrice) {
  LoadStore();
  int notified = 0, levelSeen = -1;
  speed().OnUpgrade.Add([&] {
    ++notified;
    levelSeen = speed().Level();
  });
  economy().SetCurrency(30);
  EXPECT_TRUE(button().interactable);
  EXPECT_EQ(Label("Header"), "Speed");
  EXPECT_EQ(Label("Level"), "0/10");
  EXPECT_FLOAT_EQ(Fill(), 0);
  EXPECT_EQ(Label("Cost"), "10");
  button().Click();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(levelSeen, 1) << "listeners see the new level";
  EXPECT_FLOAT_EQ(economy().Currency(), 20);
  EXPECT_EQ(Label("Level"), "1/10");
  EXPECT_FLOAT_EQ(Fill(), 0.1f);
  EXPECT_EQ(Label("Cost"), "15") << "15.7 shows the whole units it charges";
  button().Click();
  EXPECT_FLOAT_EQ(economy().Currency(), 5) << "and is charged truncated";
  EXPECT_EQ(Label("Cost"), "12");
  EXPECT_FALSE(button().interactable) << "5 cannot buy 12";
  button().Click();
  EXPECT_EQ(speed().Level(), 2);
  EXPECT_EQ(UpgradeManager::Instance()->purchaseFeedbacks, 2);
}

TEST_F(Upgrades, EveryPurchaseIsHeardAndFelt) {
  struct Case {
    const char* what;
    std::string managerExtras;
    const char* clip;
  };
  for (const Case& c : {Case{"the manager's own sound when the scene gives it no source", "", "cash"},
                        Case{"a source without a clip plays the purchase sound", R"(,{"type":"AudioSource"})", "cash"},
                        Case{"a source's own clip", R"(,{"type":"AudioSource","clip":"pop"})", "pop"}}) {
    Engine::Instance().Reset();
    // The previous case saved level 2, and a saved level wins over the scene's. Starting there,
    // the prices would be 12 and 30, so a balance of 30 would pay for only one of the two clicks.
    PlayerPrefs::Detach();
    LoadStore(0, "[10, 15.7, 12.7, 30, 40, 50, 60, 70, 80, 90]", c.managerExtras);
    Haptics::ClearPlayed();
    economy().SetCurrency(30);
    button().Click();
    button().Click();
    EXPECT_EQ(Audio::PlayedCount(c.clip), 2) << c.what;
    EXPECT_EQ(std::count(Haptics::Played().begin(), Haptics::Played().end(), HapticPulse::Soft), 2) << c.what;
  }
}

// Converting a float outside the int range is undefined in C++, so huge, infinite and NaN costs
// become kUnaffordable, while negative ones become 0.
TEST(UpgradeCost, IsWholeUnitsNeverNegativeAndNeverWraps) {
  struct Case {
    float cost;
    int whole;
  };
  for (Case c : {Case{15.7f, 15}, Case{0, 0}, Case{-1000, 0}, Case{-1e30f, 0}, Case{1e10f, kUnaffordable},
                 Case{std::numeric_limits<float>::infinity(), kUnaffordable},
                 Case{std::numeric_limits<float>::quiet_NaN(), kUnaffordable}})
    EXPECT_EQ(WholeCost(c.cost), c.whole) << c.cost;
}

// The price of -1000 counts as 0, so the level is bought but the balance stays at 5 instead of
// growing.
TEST_F(Upgrades, ANegativePriceInTheSceneChargesNothingAndPaysNothing) {
  LoadStore(0, "[-1000, 10, 10, 10, 10, 10, 10, 10, 10, 10]");
  economy().SetCurrency(5);
  button().Click();
  EXPECT_EQ(speed().Level(), 1);
  EXPECT_FLOAT_EQ(economy().Currency(), 5);
}

TEST_F(Upgrades, ASavedLevelAtTheTopOfIntStaysAtTheMaximum) {
  // The level is saved before the store loads so that it replaces the scene's 0. Adding one to the
  // largest int would overflow, so it has to be limited to maxLevel before the increment.
  PlayerPrefs::SetInt("SpeedPlayerlevel", std::numeric_limits<int>::max());
  LoadStore();
  speed().FreeUpgrade();
  EXPECT_EQ(speed().Level(), 10);
}

// 9.6 would round up to 10, so this shows that the balance is not rounded in the buyer's favour.
TEST_F(Upgrades, BalanceJustShortOfThePriceIsGrey) {
  LoadStore();
  economy().SetCurrency(9.6f);
  EXPECT_FALSE(button().interactable);
  button().Click();
  EXPECT_EQ(speed().Level(), 0);
  economy().SetCurrency(10);
  EXPECT_TRUE(button().interactable) << "the balance change refreshed the button";
}

// Prices are indexed by the current level, so level 9 pays the tenth price: 1000 - 90 = 910. The
// second click must leave that balance alone.
TEST_F(Upgrades, TheLastLevelShowsMaxAndStaysGrey) {
  LoadStore(9);
  economy().SetCurrency(1000);
  button().Click();
  EXPECT_EQ(speed().Level(), 10);
  EXPECT_EQ(Label("Cost"), "MAX");
  EXPECT_FALSE(Obj("Panel/SpeedButton/Level").activeSelf()) << "the counter hides at the top";
  EXPECT_FLOAT_EQ(Fill(), 1);
  EXPECT_FALSE(button().interactable);
  button().Click();
  EXPECT_FLOAT_EQ(economy().Currency(), 910);
  speed().FreeUpgrade();
  EXPECT_EQ(speed().Level(), 10) << "a free level at the top is clamped";
}

// With three prices, levels 3 to 9 would have none to look up. The error has to name the scene
// file, the object, the upgrade and both counts, and the failed load must leave no root objects
// behind.
TEST_F(Upgrades, ACostListShorterThanTheLevelsIsRefusedAtLoad) {
  try {
    LoadStore(0, "[10, 15, 20]");
    FAIL() << "a level without a price loaded";
  } catch (const SceneError& e) {
    const std::string message = e.what();
    for (const char* part : {"test.json", "Upgrades/Speed", "upgrade 'Speed'", "3 prices", "maxLevel 10"})
      EXPECT_NE(message.find(part), std::string::npos) << message;
  }
  EXPECT_TRUE(scene().roots().empty());
}

// The level is written as 0, not removed: with the key missing, the scene's level 3 would be read
// and saved again.
TEST_F(Upgrades, ClearPrefResetsToZero) {
  LoadStore(3);
  speed().ClearPref();
  EXPECT_EQ(PlayerPrefs::GetInt("SpeedPlayerlevel", -1), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("SpeedPlayercurrentValue"));
}

}  // namespace
}  // namespace grocer
