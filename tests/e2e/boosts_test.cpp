// The store's own HUD, played headless through each behaviour of the local advert network: the
// megaphone button pays its boost only for a video that was watched, and the store is never left
// paused afterwards. It is offered only once customers come: before, it could bring nobody.
#include <gtest/gtest.h>

#include <sstream>

#include "support/app_runner.h"
#include "support/case_names.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::RunGame;
using testing::TempDir;

struct MegaphoneCase {
  const char* ads;
  bool boost;
};
void PrintTo(const MegaphoneCase& c, std::ostream* os) { *os << c.ads; }

class StoreMegaphone : public ::testing::TestWithParam<MegaphoneCase> {};

// Looks for an object with exactly this path in the dump. Being listed does not mean being active,
// so that flag comes back through the pointer, which keeps the caller's value when nothing
// matches.
bool Present(const json& state, const std::string& path, bool* active = nullptr) {
  for (const json& o : state["objects"])
    if (o["path"] == path) {
      if (active) *active = o["active"].get<bool>();
      return true;
    }
  return false;
}

TEST_P(StoreMegaphone, PaysItsBoostOnlyForAWatchedVideo) {
  TempDir save(std::string("megaphone-") + GetParam().ads);
  std::string script = save.File("play.txt", "wait 7\nclick HUD/Megaphone\nwait 6.5\ndump\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--ads", GetParam().ads,
                        "--set-int", testing::kGuidedQuestsDone});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  bool buttonShown = true;
  ASSERT_TRUE(Present(dumps[0], "HUD/Megaphone", &buttonShown));
  EXPECT_EQ(Present(dumps[0], "HUD/Boosts/MegaphoneInfo"), GetParam().boost);
  EXPECT_EQ(buttonShown, !GetParam().boost) << "the button hides while its boost runs";
  EXPECT_FALSE(Present(dumps[0], "AdsRewarded")) << "no video left on the screen";
  EXPECT_GT(dumps[0]["time"].get<double>(), 7) << "game time runs again after the advert";
}

// The behaviour's name becomes the test's suffix, so a failure shows which advert outcome broke.
INSTANTIATE_TEST_SUITE_P(Ads, StoreMegaphone,
                         ::testing::Values(MegaphoneCase{"normal", true}, MegaphoneCase{"instant", true},
                                           MegaphoneCase{"cancel", false}, MegaphoneCase{"nofill", false}),
                         [](const auto& info) { return testing::CaseName(info.param.ads); });

TEST(StoreMegaphoneOffer, ShowsOnlyOnceTheGuidedQuestsHaveCustomersComing) {
  TempDir save("megaphone-offer");
  // Customers come once the till is open (quest 2, skipped here with the developer key).
  std::string script = save.File("play.txt", "wait 7\ndump\nkey Right\nwait 2\ndump\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", "QuestLevel=2"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  bool shown = true;
  ASSERT_TRUE(Present(dumps[0], "HUD/Megaphone", &shown));
  EXPECT_FALSE(shown) << "no customer can come yet: a boost would do nothing";
  ASSERT_TRUE(Present(dumps[1], "HUD/Megaphone", &shown));
  EXPECT_TRUE(shown) << "customers are coming";
}

TEST(StoreAds, AWrongAdsBehaviourIsRefusedWithTheChoices) {
  AppRun run = RunGame({"--headless", "--seconds", "1", "--ads", "sometimes"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("--ads needs normal, instant, nofill or cancel, not 'sometimes'"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace grocer
