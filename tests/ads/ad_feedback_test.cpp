// A rewarded video always says what became of it: a tap when there is no video tells the player
// so, a video closed before its end says that only a whole video pays, and one watched to its end
// says nothing more (its reward shows for itself).
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "platform/ads/local_ads_provider.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/player_notice.h"
#include "support/boost_scene.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

struct FeedbackCase {
  const char* name;
  AdsBehaviour behaviour;
  bool closeEarly;     // the close button is pressed before the video ends
  const char* notice;  // what the player is told; null: nothing
};
void PrintTo(const FeedbackCase& c, std::ostream* os) { *os << c.name; }

class AdFeedback : public testing::EngineTest, public ::testing::WithParamInterface<FeedbackCase> {};

TEST_P(AdFeedback, TellsThePlayerWhatBecameOfTheVideo) {
  const FeedbackCase& c = GetParam();
  PlayerNotice::Clear();
  AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(c.behaviour));
  Load(testing::BoostSceneJson());
  Step();
  Obj("HUD/MoneyPanel").SetActive(true);
  Step();
  Obj("HUD/MoneyPanel/Watch").GetComponent<Button>()->Click();
  Step(2);
  if (c.closeEarly) {
    GameObject* close = scene().Find("AdsRewarded/Cover/Close");
    ASSERT_NE(close, nullptr) << "a video is on the screen";
    close->GetComponent<Button>()->Click();
  }
  StepSeconds(LocalAdsProvider::kRewardedSeconds + 1);
  std::optional<std::string> told = PlayerNotice::Current();
  if (c.notice) EXPECT_EQ(told.value_or("nothing"), c.notice);
  else EXPECT_FALSE(told.has_value()) << *told;
  PlayerNotice::Clear();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdFeedback,
    ::testing::Values(FeedbackCase{"NoVideo", AdsBehaviour::NoFill, false, AdsManager::kNoVideoNotice},
                      FeedbackCase{"ClosedByTheNetwork", AdsBehaviour::Cancel, false, AdsManager::kClosedEarlyNotice},
                      FeedbackCase{"ClosedByThePlayer", AdsBehaviour::Normal, true, AdsManager::kClosedEarlyNotice},
                      FeedbackCase{"WatchedToItsEnd", AdsBehaviour::Normal, false, nullptr}),
    [](const ::testing::TestParamInfo<FeedbackCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace grocer
