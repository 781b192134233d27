// The game as a player or a tester starts it: headless runs, scripts, saves that survive
// restarts and damaged files, and clear messages for bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "platform/sqlite_prefs_store.h"
#include "support/app_runner.h"
#include "support/case_names.h"

namespace grocer {
namespace {

using testing::AppRun;
using testing::RunGame;
using testing::TempDir;

// Only the presence of these keys is checked, on a fresh save where nothing was bought, so a level
// must be in the dump before its first purchase.
const char* kUpgradeLevelKeys[] = {"SpeedPlayerlevel",           "CapacityPlayerlevel",        "ProfitPlayerlevel",
                                   "DeliveryTimeTrucklevel",     "DeliveryCapacityTrucklevel", "CashierSpeedCheckoutlevel",
                                   "CashierEnergyCashierlevel",  "AttendantSpeedAttendantlevel",
                                   "AttendantEnergyAttendantlevel", "HaulerSpeedHaulerlevel", "HaulerEnergyHaulerlevel",
                                   "HaulerCapacityHaulerlevel"};

TEST(HeadlessApp, RunsPastTheLoadingSceneAndDumpsEverySavedKey) {
  TempDir save("dump");
  // Eight seconds outlasts the loading scene; a shorter run could end before game.json is the
  // current scene and fail the first check below.
  AppRun run = RunGame({"--headless", "--seconds", "8", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(run.code, 0) << run.err;
  nlohmann::json state = run.State();
  EXPECT_NE(state["scene"].get<std::string>().find("game.json"), std::string::npos);
  EXPECT_EQ(state["prefs"]["Currency"]["type"], "float");
  for (const char* key : kUpgradeLevelKeys) EXPECT_TRUE(state["prefs"].contains(key)) << key;
  // The save directory belongs to the `TempDir` above, so the file can still be looked up after
  // the game has ended.
  EXPECT_TRUE(std::filesystem::exists(save.path() / "prefs.db"));
}

TEST(HeadlessApp, DeveloperMoneyKeyIsSavedAndRestoredOnTheNextRun) {
  TempDir save("money");
  // The presses come after the wait so that they reach the game scene. Each adds 100 to a fresh
  // balance of 0, which gives the 300 expected below.
  std::string script = save.File("up.txt", "# past the loading scene, then three presses\nwait 6\nkey Up\nkey Up\nkey Up\n");
  AppRun first = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_FLOAT_EQ(first.State()["prefs"]["Currency"]["value"].get<float>(), 300);

  // This run shares the save directory and presses no key, so its 300 can only have come from what
  // the first run saved.
  AppRun second = RunGame({"--headless", "--seconds", "6", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_FLOAT_EQ(second.State()["prefs"]["Currency"]["value"].get<float>(), 300);
}

TEST(HeadlessApp, SetValuesAreWrittenBeforeTheSceneLoads) {
  TempDir save("set");
  // Two frames are far less than the loading scene takes, so the dump shows the values as the
  // flags wrote them, before the game scene has a chance to change them.
  AppRun run = RunGame({"--headless", "--frames", "2", "--save-dir", save.str(), "--set-int", "QuestLevel=2",
                        "--set-float", "Currency=12.5", "--dump-state"});
  ASSERT_EQ(run.code, 0) << run.err;
  // Comparing the whole object checks the stored type as well as the number: 2 saved as a float
  // would fail.
  EXPECT_EQ(run.State()["prefs"]["QuestLevel"], (nlohmann::json{{"type", "int"}, {"value", 2}}));
  EXPECT_FLOAT_EQ(run.State()["prefs"]["Currency"]["value"].get<float>(), 12.5f);
}

TEST(HeadlessApp, ABalanceSavedAsAnIntIsTheBalanceTheGameShows) {
  TempDir save("int-balance");
  // The flag stores the balance as an int, while the game itself keeps `Currency` as a float. Both
  // the saved value and the label must come out as 5000, not as a default.
  AppRun run = RunGame({"--headless", "--seconds", "6", "--save-dir", save.str(), "--set-int", "Currency=5000", "--dump-state"});
  ASSERT_EQ(run.code, 0) << run.err;
  nlohmann::json state = run.State();
  EXPECT_FLOAT_EQ(state["prefs"]["Currency"]["value"].get<float>(), 5000);
  // Stays false when the label is absent from the dump, so a missing object fails the test just as
  // a wrong text does.
  bool shown = false;
  for (const auto& object : state["objects"])
    if (object["path"] == "HUD/Balance/Amount") shown = object.value("text", "") == "5000";
  EXPECT_TRUE(shown) << "the HUD shows the saved balance";
}

TEST(HeadlessApp, ANaNBalanceInTheSaveStartsFromTheDefaultAndIsLoggedOnce) {
  TempDir save("nan-balance");
  {
    // The NaN goes in through the store itself, and the block ends the store's life before the
    // game opens the same directory.
    PrefsOpenResult opened = SqlitePrefsStore::Open(save.path());
    opened.store->Write("Currency", {PrefValue::Type::Float, 0, std::numeric_limits<float>::quiet_NaN()});
  }  // closing commits
  // The count below reads this process's log, so lines left by earlier tests have to go first.
  Log::Clear();
  AppRun run = RunGame({"--headless", "--seconds", "6", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(std::isfinite(run.State()["prefs"]["Currency"]["value"].get<float>())) << run.Pref("Currency");
  int lines = 0;
  // Each matching line adds 1, so a warning repeated on every read of the balance would push the
  // count past the single line allowed.
  for (const LogLine& line : Log::Lines()) lines += line.text.find("\"Currency\" is not a finite number") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(HeadlessApp, ADamagedSaveIsKeptAsideAndTheGameStartsFresh) {
  TempDir save("damaged");
  const std::string garbage = "this is not a database, just bytes a crash left behind";
  // The bytes go under the name the game uses for its own save, so the run meets them as its
  // existing save file.
  save.File("prefs.db", garbage);
  AppRun run = RunGame({"--headless", "--seconds", "6", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Log::Contains("was damaged")) << "the player is told";
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(save.path())) {
    // `rfind` with position 0 tests for a prefix: whatever follows "prefs.db.damaged" is accepted,
    // while the new "prefs.db" is skipped.
    if (entry.path().filename().string().rfind("prefs.db.damaged", 0) != 0) continue;
    std::ifstream in(entry.path());
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The result is accumulated, so a later entry with other bytes cannot undo a match already
    // found.
    kept = kept || bytes == garbage;
  }
  EXPECT_TRUE(kept) << "the damaged file stays beside the new one, untouched";
  EXPECT_TRUE(run.State()["prefs"].contains("Currency"));
}

// One scene that must not load: `what` names the case, `text` is the whole scene file, and every
// part in `messageHas` must appear in the first line of the error output.
struct BrokenScene {
  const char* what;
  const char* text;
  std::vector<std::string> messageHas;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const BrokenScene& c, std::ostream* os) { *os << c.what; }

class BrokenSceneFile : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(BrokenSceneFile, StopsWithOneLineNamingFileObjectAndField) {
  TempDir dir("scene");
  std::string scene = dir.File("store.json", GetParam().text);
  AppRun run = RunGame({"--headless", "--frames", "1", "--save-dir", dir.str(), "--scene", scene});
  EXPECT_NE(run.code, 0);
  // With no newline in the output `find` gives `npos`, and `substr` then takes the whole text, so
  // a one-line message without an ending still works.
  std::string firstLine = run.err.substr(0, run.err.find('\n'));
  EXPECT_NE(firstLine.find(scene), std::string::npos) << run.err;
  for (const auto& part : GetParam().messageHas) EXPECT_NE(firstLine.find(part), std::string::npos) << run.err;
}

// Objects are expected by their full path: "Economy" under "Managers" must be reported as
// "Managers/Economy". The second case also needs the path that could not be resolved, beside the
// field that holds it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneFile,
    ::testing::Values(
        BrokenScene{"wrong field", R"({"objects":[{"name":"Managers","children":[{"name":"Economy","components":[{"type":"EconomyManager","curency":5}]}]}]})",
                    {"Managers/Economy", "curency"}},
        BrokenScene{"dangling reference",
                    R"({"objects":[{"name":"Upgrades","components":[{"type":"SpeedUpgrade","upgradeButton":"HUD/Missing"}]}]})",
                    {"Upgrades", "upgradeButton", "HUD/Missing"}}), grocer::testing::NameFromWhat());

TEST(HeadlessApp, WrongFlagsPrintUsageAndExitTwo) {
  // In order: an unknown flag, a length that is not a number, no length at all, two lengths at
  // once, and a key without a value. Only the first entry spells out its type, from which the
  // list's element type is deduced.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--secnods", "3"}, {"--headless", "--seconds", "soon"},
        {"--headless"}, {"--headless", "--frames", "3", "--seconds", "1"}, {"--headless", "--set-int", "Currency"}}) {
    AppRun run = RunGame(args);
    EXPECT_EQ(run.code, 2) << args[1];
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
  }
}

TEST(HeadlessApp, AScriptMistakeNamesItsLine) {
  TempDir dir("script");
  // The first line is valid and the second is not, so the message must say "bad.txt:2": lines
  // count from 1.
  std::string script = dir.File("bad.txt", "wait 1\njump 3\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", dir.str()});
  // A script mistake exits with 1, which keeps it apart from the 2 that wrong flags give.
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("bad.txt:2"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("jump"), std::string::npos);
}

}  // namespace
}  // namespace grocer
