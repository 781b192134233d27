// Every way a rewarded video can go, against what it pays: only a video watched to its end pays,
// and it pays once; a cancelled or unfilled video, a second tap during a video and a restart in
// the middle of one pay nothing more. Game time runs again afterwards in every case.
#include <gtest/gtest.h>

#include <functional>

#include "ads/ad_analytics.h"
#include "ads/ads_manager.h"
#include "core/economy_manager.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "support/boost_scene.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Declared early because RewardPath takes a reference to the fixture, while the fixture needs
// RewardPath as its parameter type.
class RewardPathTest;

struct RewardPath {
  const char* name;
  AdsBehaviour behaviour;
  std::function<void(RewardPathTest&)> play;  // after the panel opened
  int rewards;                                 // money offers paid
};
void PrintTo(const RewardPath& c, std::ostream* os) { *os << c.name; }

// Its helpers are public so that the lambdas in the table can call them.
class RewardPathTest : public testing::EngineTest, public ::testing::WithParamInterface<RewardPath> {
 public:
  void Open() {
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(GetParam().behaviour));
    Load(testing::BoostSceneJson());
    Step();
    Obj("HUD/MoneyPanel").SetActive(true);
    Step();
  }
  // Reports only that the button took the click; whether a video started is up to the AdsManager,
  // so the cases judge by what is paid.
  bool Tap() { return Obj("HUD/MoneyPanel/Watch").GetComponent<Button>()->Click(); }
  void CloseVideo() {
    GameObject* close = scene().Find("AdsRewarded/Cover/Close");
    ASSERT_NE(close, nullptr) << "a video is on the screen";
    close->GetComponent<Button>()->Click();
  }
  // Drops the scene without a Quit, as when the process is killed, so the provider and scene are
  // set up again. The panel stays closed.
  void Restart() {
    Engine::Instance().Reset();
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(GetParam().behaviour));
    Load(testing::BoostSceneJson());
  }
  void Wait(double seconds) { StepSeconds(seconds); }
  void Reopen() { Obj("HUD/MoneyPanel").SetActive(true); }
  // Each offer pays 100, so a balance of 200 reads as 2. Other income or spending in a case would
  // spoil the count.
  int Paid() { return static_cast<int>(EconomyManager::Instance()->Currency()) / 100; }
};

TEST_P(RewardPathTest, PaysOnlyForAVideoWatchedToItsEnd) {
  Open();
  GetParam().play(*this);
  Wait(LocalAdsProvider::kRewardedSeconds + 1);
  EXPECT_EQ(Paid(), GetParam().rewards);
  EXPECT_EQ(Time::timeScale, 1) << "no advert holds the game";
  EXPECT_FALSE(AdsManager::Instance()->VideoShowing());
  EXPECT_EQ(CountAdEvents("RewardReceived"), GetParam().rewards);
  // A video of ours playing is not the network running out: no "unavailable" report between the
  // request and the network's answer.
  bool asked = false;
  for (const AdReport& report : SentAdEvents()) {
    if (report.action == "ShowRewarded") asked = true;
    if (report.action == "RewardedStarted" || report.action == "RewardedShowFailed") asked = false;
    EXPECT_FALSE(asked && report.action == "RewardedUnavailable") << "reported while the video was only asked for";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ads, RewardPathTest,
    ::testing::Values(
        RewardPath{"WatchedToTheEnd", AdsBehaviour::Normal, [](RewardPathTest& t) { t.Tap(); }, 1},
        RewardPath{"Instant", AdsBehaviour::Instant, [](RewardPathTest& t) { t.Tap(); }, 1},
        RewardPath{"ClosedEarly", AdsBehaviour::Normal,
                   [](RewardPathTest& t) {
                     t.Tap();
                     // Must stay shorter than kRewardedSeconds, or the video would have been
                     // watched to its end.
                     t.Wait(2);
                     t.CloseVideo();
                   },
                   0},
        RewardPath{"Cancelled", AdsBehaviour::Cancel, [](RewardPathTest& t) { t.Tap(); }, 0},
        RewardPath{"NoFill", AdsBehaviour::NoFill,
                   [](RewardPathTest& t) {
                     t.Tap();
                     EXPECT_FALSE(AdsManager::Instance()->ShowRewarded("Money")) << "nothing to show";
                     EXPECT_EQ(CountAdEvents("SuggestRewarded", "Money"), 1) << "the offer suggests a video instead";
                   },
                   0},
        RewardPath{"SecondTapDuringTheVideo", AdsBehaviour::Normal,
                   [](RewardPathTest& t) {
                     t.Tap();
                     t.Wait(1);
                     // The first video is still running, so this must neither start another nor
                     // attach a second reward.
                     t.Tap();
                     EXPECT_EQ(AdsManager::Instance()->shownRewarded.size(), 1u);
                   },
                   1},
        RewardPath{"TwoVideosOneAfterTheOther", AdsBehaviour::Instant,
                   [](RewardPathTest& t) {
                     t.Tap();
                     // Lets the first video pay and finish, since a tap during one is refused; the
                     // panel is then opened again for the second.
                     t.Wait(0.1);
                     t.Reopen();
                     t.Tap();
                   },
                   2},
        RewardPath{"RestartDuringTheVideo", AdsBehaviour::Normal,
                   [](RewardPathTest& t) {
                     t.Tap();
                     t.Wait(2);
                     // The reward still pending from before the restart must not pay into the new
                     // scene.
                     t.Restart();
                   },
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer
