// `--autoplay` from a fresh save, headless, as the real binary runs it: the game plays itself with
// the player's own input through the guided quests and on into the bigger store.
#include <gtest/gtest.h>

#include "support/app_runner.h"

namespace grocer {
namespace {

using testing::AppRun;
using testing::Pref;
using testing::RunGame;
using testing::TempDir;

TEST(Autoplay, AFreshSavePlaysThroughTheQuestsAndOpensTheLastStage) {
#ifdef GROCER_SANITIZED
  GTEST_SKIP() << "the whole game is played in the optimised build; the sanitized one plays its start below";
#endif
  TempDir save("autoplay");
  // The run stops once the store is complete, at about 2900 s of game time; the limit is generous.
  AppRun run = RunGame({"--headless", "--autoplay", "--seconds", "7200", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(run.code, 0) << run.err;
  nlohmann::json state = run.State();
  EXPECT_TRUE(state["quest"]["freePlay"].get<bool>()) << "quests left: " << state["quest"].dump();
  EXPECT_EQ(Pref(state, "NavmeshLevel"), 3) << "the last stage is open";
  EXPECT_NE(run.out.find("autoplay: complete"), std::string::npos) << run.out.substr(run.out.rfind("autoplay:"), 300);
  EXPECT_LT(state["time"].get<double>(), 7200) << "it stopped once complete";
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
