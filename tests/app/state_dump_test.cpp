// The state dump is read by scripts and tools as JSON, so it must be valid JSON whatever bytes a
// save holds: a saved key that is not UTF-8 is shown with its bad bytes escaped.
#include "app/state_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "support/app_runner.h"

namespace grocer {
namespace {

struct EscapeCase {
  const char* name;
  std::string text;
  std::string shown;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapingInvalidUtf8 : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapingInvalidUtf8, KeepsValidTextAndEscapesTheRest) {
  EXPECT_EQ(EscapeInvalidUtf8(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EscapingInvalidUtf8,
    ::testing::Values(EscapeCase{"PlainKey", "Currency", "Currency"},
                      EscapeCase{"Empty", "", ""},
                      EscapeCase{"LettersOfTwoThreeAndFourUnits", "Gem\xC3\xBCse \xE2\x82\xAC \xF0\x9F\x8D\x8E", "Gem\xC3\xBCse \xE2\x82\xAC \xF0\x9F\x8D\x8E"},
                      EscapeCase{"FfAndFeNeverStartALetter", "\xFF\xFE", "\\xFF\\xFE"},
                      EscapeCase{"LoneContinuationUnit", "a\x80" "b", "a\\x80b"},
                      EscapeCase{"TruncatedSequenceAtTheEnd", "Shelf\xE2\x82", "Shelf\\xE2\\x82"},
                      EscapeCase{"OverlongSlash", "\xC0\xAF", "\\xC0\\xAF"},
                      EscapeCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                      EscapeCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(StateDump, ASavedKeyThatIsNotUtf8StillDumpsAsJson) {
  testing::TempDir save("bad-utf8-key");
  const std::string badKey = "\xFF\xFE";
  testing::AppRun saving = testing::RunGame({"--headless", "--frames", "1", "--save-dir", save.str(), "--set-int", badKey + "=5"});
  ASSERT_EQ(saving.code, 0) << saving.err;

  std::string script = save.File("dump.txt", "frames 1\ndump\n");
  testing::AppRun scripted = testing::RunGame({"--headless", "--script", script, "--save-dir", save.str()});
  ASSERT_EQ(scripted.code, 0) << scripted.err;
  std::vector<nlohmann::json> dumps = scripted.Dumps();
  ASSERT_EQ(dumps.size(), 1u) << scripted.out;
  const nlohmann::json expected = {{"type", "int"}, {"value", 5}};
  EXPECT_EQ(dumps[0]["prefs"]["\\xFF\\xFE"], expected) << "the script's dump";

  testing::AppRun atExit = testing::RunGame({"--headless", "--frames", "1", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(atExit.code, 0) << atExit.err;
  EXPECT_EQ(atExit.State()["prefs"]["\\xFF\\xFE"], expected) << "the dump at exit";
}

}  // namespace
}  // namespace grocer

namespace grocer {
namespace {

// Every element the interface draws says where it is on the screen, in pixels from the top-left,
// on which layer and whether its text fits; hidden ones say nothing.
TEST(StateDump, EveryDrawnElementOfTheInterfaceGivesItsScreenRectangleLayerAndTextFit) {
  testing::TempDir save("ui-dump");
  std::string script = save.File("ui.txt", "wait 6\nclick HUD/UpgradesButton\nwait 0.5\ndump\n");
  testing::AppRun run = testing::RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--width", "540",
                                          "--height", "960", "--set-int", "UpgradeBtnUpgradesButton=1"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<nlohmann::json> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 1u) << run.out;
  std::map<std::string, nlohmann::json> ui;
  for (const nlohmann::json& o : dumps[0]["objects"])
    if (o.contains("ui")) ui[o["path"]] = o["ui"];
  ASSERT_TRUE(ui.count("HUD/UpgradesButton"));
  const nlohmann::json& button = ui["HUD/UpgradesButton"];
  EXPECT_EQ(button["layer"], "hud");
  EXPECT_EQ(button["textFits"], true);
  // 440 x 156 units at half a pixel each, its centre 116 units above the bottom edge.
  EXPECT_EQ(button["rect"], nlohmann::json({160, 960 - 58 - 39, 220, 78}));
  EXPECT_EQ(ui["HUD/UpgradePanel/Header/Title"]["layer"], "panels");
  EXPECT_EQ(ui.count("HUD/Settings/Panel"), 0u) << "the closed settings panel is not drawn";
  EXPECT_EQ(ui.count("HUD/UpgradePanel/Pages/Products"), 0u) << "nor the closed tab's page";
  std::vector<int> panelOrder;
  for (const nlohmann::json& o : dumps[0]["objects"])
    if (o.contains("ui") && o["ui"]["layer"] == "panels") panelOrder.push_back(o["ui"]["order"]);
  EXPECT_TRUE(std::is_sorted(panelOrder.begin(), panelOrder.end()))
      << "a layer's elements are listed as they are drawn";
}

}  // namespace
}  // namespace grocer
