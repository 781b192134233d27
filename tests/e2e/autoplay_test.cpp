// `--autoplay` from a fresh save, headless, as the real binary runs it: the game plays itself with
// the player's own input through the guided quests and on into the bigger store.
#include <gtest/gtest.h>

#include "app/app.h"
#include "autoplay/autoplay_run.h"
#include "support/app_runner.h"

namespace grocer {
namespace {

using testing::AppRun;
using testing::Pref;
using testing::RunGame;
using testing::TempDir;

// How the adverts behave changes the store's timing: with adverts that end at once, seed 7 used
// to stick at the vending machine's quest, walking into the second till for ever to wake its cashier.
struct FullRun {
  const char* name;
  std::vector<std::string> options;
};
void PrintTo(const FullRun& c, std::ostream* os) { *os << c.name; }

class AutoplayFullRun : public ::testing::TestWithParam<FullRun> {};

TEST_P(AutoplayFullRun, AFreshSavePlaysThroughTheQuestsAndOpensTheLastStage) {
#ifdef GROCER_SANITIZED
  GTEST_SKIP() << "the whole game is played in the optimised build; the sanitized one plays its start below";
#endif
  TempDir save("autoplay");
  // No length given: the run stops once the store is complete, at about 2900 s of game time.
  std::vector<std::string> args = {"--headless", "--autoplay", "--save-dir", save.str(), "--dump-state"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  AppRun run = RunGame(args);
  ASSERT_EQ(run.code, 0) << run.err << run.out.substr(run.out.rfind("autoplay:"), 300);
  nlohmann::json state = run.State();
  EXPECT_TRUE(state["quest"]["freePlay"].get<bool>()) << "quests left: " << state["quest"].dump();
  EXPECT_EQ(Pref(state, "NavmeshLevel"), 3) << "the last stage is open";
  EXPECT_NE(run.out.find("autoplay: complete"), std::string::npos) << run.out.substr(run.out.rfind("autoplay:"), 300);
  EXPECT_LT(state["time"].get<double>(), 7200) << "it stopped once complete";
}

INSTANTIATE_TEST_SUITE_P(Adverts, AutoplayFullRun,
                         ::testing::Values(FullRun{"NormalAdverts", {}},
                                           FullRun{"InstantAdvertsSeed7", {"--ads", "instant", "--seed", "7"}}),
                         [](const ::testing::TestParamInfo<FullRun>& info) { return std::string(info.param.name); });

// A store it can never finish (here, one with nothing in it): a run given no length gives up at
// its default limit and says so in its status, after writing what was asked for.
TEST(Autoplay, WithoutALengthGivesUpAtItsLimitAndExitsNotComplete) {
  TempDir save("autoplay-limit");
  AppRun run = RunGame({"--headless", "--autoplay", "--save-dir", save.str(), "--dump-state", "--scene",
                        save.File("empty.json", R"({"objects": [{"name": "Empty"}]})")});
  EXPECT_EQ(run.code, kExitAutoplayNotComplete) << run.err;
  EXPECT_NE(run.out.find("autoplay: not complete"), std::string::npos) << run.out;
  EXPECT_NEAR(run.State()["time"].get<double>(), AutoplayRun::kDefaultSeconds, 1) << "the dump is still written";
}

// The first four minutes: the guided start up to the upgrades, short enough for the sanitized build.
TEST(Autoplay, AFreshSavePlaysTheGuidedStart) {
  TempDir save("autoplay-start");
  AppRun run = RunGame({"--headless", "--autoplay", "--seconds", "240", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(run.code, 0) << run.err;
  nlohmann::json state = run.State();
  EXPECT_GE(Pref(state, "QuestLevel").get<int>(), 10) << state["quest"].dump();
  EXPECT_TRUE(state["ledger"]["problems"].empty()) << state["ledger"].dump();
}

TEST(Autoplay, IsRefusedBesideAScript) {
  TempDir save("autoplay-script");
  AppRun run = RunGame({"--headless", "--autoplay", "--script", save.File("s.txt", "wait 1\n"), "--save-dir", save.str()});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("give --script or --autoplay, not both"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace grocer
