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

TEST(Autoplay, AFreshSavePlaysThroughTheQuestsAndOpensTheStoreStages) {
  TempDir save("autoplay");
  // Generous: the run takes about 1600 s of game time to the third stage (the first is stage 0).
  AppRun run = RunGame({"--headless", "--autoplay", "--seconds", "1900", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(run.code, 0) << run.err;
  nlohmann::json state = run.State();
  EXPECT_TRUE(state["quest"]["freePlay"].get<bool>()) << "quests left: " << state["quest"].dump();
  EXPECT_GE(Pref(state, "NavmeshLevel").get<int>(), 2) << "the store grew by two stages";
  EXPECT_NE(run.out.find("autoplay: stage 2 open at"), std::string::npos) << run.out.substr(0, 2000);
  EXPECT_NE(run.out.find(" of wall time"), std::string::npos) << "the run reports its pace";
}

TEST(Autoplay, IsRefusedBesideAScript) {
  TempDir save("autoplay-script");
  AppRun run = RunGame({"--headless", "--autoplay", "--script", save.File("s.txt", "wait 1\n"), "--save-dir", save.str()});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("give --script or --autoplay, not both"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace grocer
