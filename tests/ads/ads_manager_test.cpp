// Advert pacing: no banner or interstitial before the play-time threshold (counted across
// restarts), then a banner and interstitials every 120 s of play with a warning in the last 3 s,
// pushed to 180 s by a watched video; adverts stop game time while they show.
#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ads/ad_analytics.h"
#include "core/saved_keys.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// The targetTime of 10 s is what the waits below count against: 9.5 s stays just under it, and 6 s
// from an earlier launch leave 4.
constexpr const char* kPacingScene = R"({"objects":[
  {"name":"Ads","components":[{"type":"AdsManager","targetTime":10,"interstitialWarning":"HUD/Warning"}]},
  {"name":"HUD","components":[{"type":"Canvas"}],"children":[{"name":"Warning","components":[{"type":"RectTransform"}]}]}]})";

class Pacing : public testing::EngineTest {
 protected:
  // The provider is set before the scene loads so that the AdsManager finds it from the start. The
  // one step means that a frame of 1/60 s has already been played when a test begins to wait.
  void Start(AdsBehaviour behaviour = AdsBehaviour::Instant) {
    AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(behaviour));
    Load(kPacingScene);
    Step();
  }
  // A quit and a fresh launch on the same save.
  void Relaunch() {
    // Quit runs first because the countdown is dropped there, while the saved play time and start
    // stay.
    Engine::Instance().Quit();
    Engine::Instance().Reset();
    Start();
  }
  AdsManager& ads() { return *AdsManager::Instance(); }
  bool warning() { return Obj("HUD/Warning").activeSelf(); }
  size_t interstitials() { return ads().shownInterstitials.size(); }
  // Seconds of frames until `done` holds (or `limit` seconds pass: returns a negative number).
  double SecondsUntil(const std::function<bool()>& done, double limit = 400) {
    // Checks after each frame of 1/60 s, so the shortest answer is 1/60 and the default limit is
    // 24000 frames.
    for (int frame = 1; frame <= limit * 60; ++frame) {
      Step();
      if (done()) return frame / 60.0;
    }
    // Negative, so a wait that runs out fails the EXPECT_NEAR checks on it.
    return -1;
  }
};

TEST_F(Pacing, NothingBeforeThePlayTimeThenABannerAndAnInterstitialEvery120Seconds) {
  Start();
  StepSeconds(9.5);
  EXPECT_FALSE(ads().AdsStarted());
  EXPECT_FALSE(AdsProvider::Current().BannerVisible());
  EXPECT_EQ(interstitials(), 0u);
  // The start frame adds 1/60 s to the 9.5, well within the tolerance of 0.05.
  EXPECT_NEAR(PlayerPrefs::GetFloat(SavedKeys::CaltulateTotalTime), 9.5, 0.05) << "play time is saved as it grows";

  EXPECT_NEAR(SecondsUntil([&] { return ads().AdsStarted(); }), 0.5, 0.05);
  EXPECT_TRUE(AdsProvider::Current().BannerVisible());
  Step();
  EXPECT_TRUE(warning()) << "the first interstitial is announced";
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::InterReady), 1);
  EXPECT_NEAR(SecondsUntil([&] { return interstitials() == 1; }), 3, 0.05) << "3 s after the start";
  Step();
  EXPECT_FALSE(warning()) << "a shown interstitial takes the warning away";
  EXPECT_EQ(Time::timeScale, 1) << "time runs again once the advert closed";

  // 120 s between interstitials less the 3 s of warning.
  EXPECT_NEAR(SecondsUntil([&] { return warning(); }), 117, 0.05);
  EXPECT_EQ(interstitials(), 1u);
  EXPECT_NEAR(SecondsUntil([&] { return interstitials() == 2; }), 3, 0.05);
  EXPECT_EQ(ads().shownInterstitials.back(), "interstitial");
}

TEST_F(Pacing, AWatchedVideoPushesTheNextInterstitialTo180Seconds) {
  // Marks the play-time threshold as already passed, so the full 120 s countdown starts at launch.
  PlayerPrefs::SetInt(SavedKeys::InterReady, 1);
  Start();
  StepSeconds(110);  // 10 s left
  ASSERT_EQ(interstitials(), 0u);
  ASSERT_TRUE(ads().ShowRewarded("Boost"));
  int rewards = 0;
  // Attached after ShowRewarded accepts the video and before the next frame, in which the instant
  // provider pays.
  ads().OnRewardedReward = [&] { ++rewards; };
  Step();
  EXPECT_EQ(rewards, 1);
  EXPECT_NEAR(ads().InterstitialTimeRemain(), 180, 0.02);
  EXPECT_NEAR(SecondsUntil([&] { return warning(); }), 177, 0.05);
  EXPECT_NEAR(SecondsUntil([&] { return interstitials() == 1; }), 3, 0.05);
}

TEST_F(Pacing, PlayTimeCountsAcrossLaunchesAndEachLaunchStartsAFullCountdown) {
  PlayerPrefs::SetFloat(SavedKeys::CaltulateTotalTime, 6);
  Start();
  EXPECT_NEAR(SecondsUntil([&] { return ads().AdsStarted(); }), 4, 0.05) << "6 s played before, 10 s needed";
  // The first interstitial takes 3 s of these 50, so the new countdown has run for about 47 s and
  // stands near 73.
  StepSeconds(50);
  EXPECT_LT(ads().InterstitialTimeRemain(), 120);
  Relaunch();
  EXPECT_TRUE(ads().AdsStarted()) << "the start is saved";
  EXPECT_NEAR(ads().InterstitialTimeRemain(), 120, 0.02) << "the countdown is forgotten at quit";
  EXPECT_NEAR(SecondsUntil([&] { return AdsProvider::Current().BannerVisible(); }), 1.0 / 60, 0.02)
      << "the banner comes back once the network reports it loaded";
}

struct DamagedPlayTime {
  const char* name;
  float saved;
};

class DamagedSave : public Pacing, public ::testing::WithParamInterface<DamagedPlayTime> {};

// Taken as they are, -500 would hold adverts back for 510 s, NaN would never compare as reaching
// 10 s, and infinity would start them at once.
TEST_P(DamagedSave, ASavedPlayTimeThatIsNoTimeCountsAsNone) {
  PlayerPrefs::SetFloat(SavedKeys::CaltulateTotalTime, GetParam().saved);
  Start();
  EXPECT_NEAR(ads().gameTime, 1.0 / 60, 1e-4) << "counted from nothing";
  StepSeconds(9.5);
  EXPECT_FALSE(ads().AdsStarted()) << "no early adverts from a damaged save";
  EXPECT_NEAR(SecondsUntil([&] { return ads().AdsStarted(); }), 0.5, 0.05) << "and no adverts held back for ever";
}

INSTANTIATE_TEST_SUITE_P(Ads, DamagedSave,
                         ::testing::Values(DamagedPlayTime{"Negative", -500}, DamagedPlayTime{"NaN", std::nanf("")},
                                           DamagedPlayTime{"Infinite", std::numeric_limits<float>::infinity()}),
                         [](const auto& info) { return std::string(info.param.name); });

// NaN gives the upper bound, not 0, so a damaged countdown waits the longest time instead of
// showing an advert at once.
TEST(CountdownStore, IsKeptWithinNothingAndTheAfterVideoLength) {
  EXPECT_EQ(ClampedCountdown(500, 180), 180);
  EXPECT_EQ(ClampedCountdown(-1, 180), 0);
  EXPECT_EQ(ClampedCountdown(42, 180), 42);
  EXPECT_EQ(ClampedCountdown(std::nanf(""), 180), 180);
}

TEST_F(Pacing, AnInterstitialStopsGameTimeAndClosesOnlyAfterItsCountdown) {
  PlayerPrefs::SetInt(SavedKeys::InterReady, 1);
  // Half a second left, so the 0.6 s wait below is enough to reach the interstitial.
  PlayerPrefs::SetFloat(SavedKeys::InterstitialTimeRemain, 0.5f);
  Start(AdsBehaviour::Normal);
  StepSeconds(0.6);
  ASSERT_EQ(interstitials(), 1u);
  Step();
  GameObject* overlay = scene().Find("AdsInterstitial");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(Time::timeScale, 0);
  Button& close = *scene().Find("AdsInterstitial/Cover/Close")->GetComponent<Button>();
  EXPECT_FALSE(close.Click()) << "not before its countdown";
  double gameTime = Time::time;
  // Counts real frames, since the time scale is 0; the extra 0.1 s carries it past the close
  // button's countdown.
  StepSeconds(LocalAdsProvider::kInterstitialSeconds + 0.1);
  EXPECT_EQ(Time::time, gameTime) << "game time stood still under the advert";
  // Set back to 120 when the advert opened and untouched since.
  EXPECT_FLOAT_EQ(ads().InterstitialTimeRemain(), 120) << "and so did the countdown";
  EXPECT_TRUE(close.Click());
  Step(2);
  EXPECT_EQ(scene().Find("AdsInterstitial"), nullptr);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(CountAdEvents("InterstitialClosed"), 1);
}

// shownInterstitials counts the attempt even though the provider had nothing to show. The
// countdown restarts at 0.5 s, so after 0.7 s about 119.8 s remain.
TEST_F(Pacing, WithNoFillTheCountdownStillStartsOver) {
  PlayerPrefs::SetInt(SavedKeys::InterReady, 1);
  PlayerPrefs::SetFloat(SavedKeys::InterstitialTimeRemain, 0.5f);
  Start(AdsBehaviour::NoFill);
  StepSeconds(0.7);
  EXPECT_EQ(interstitials(), 1u);
  EXPECT_EQ(CountAdEvents("InterstitialShowFailed"), 1);
  EXPECT_GT(ads().InterstitialTimeRemain(), 119);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(AdsProvider::Current().BannerVisible()) << "no banner to fill the strip";
}

}  // namespace
}  // namespace grocer
