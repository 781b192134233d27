// AdsManager: the one place the game talks to the advert network. It keeps adverts away from new
// players: no banner and no interstitial until the guided quests are over and the total play time
// (counted across sessions) has passed `targetTime`. From then on the banner shows at the bottom and
// interstitials come on a countdown, 120 s of play each, announced by a warning in the last 3 s
// and pushed back to 180 s by a watched rewarded video; one due while a panel, a mini-game or a
// look-around covers the store waits until the player is back. It also shows the rewarded videos of the reward features (free
// zones, free upgrades, boosts) and hands each one's reward to a one-shot action, at most once
// per video and only for a video watched to its end. Adverts stop game time while they show.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/event.h"

namespace grocer {

class AdsProvider;
class GameObject;
class RectTransform;

// The saved play time as the warm-up counts it: a damaged value (negative, NaN) counts as none.
float SanitizedPlayTime(float saved);
// The interstitial countdown as stored: within 0 and the after-video length; NaN is the latter.
float ClampedCountdown(float value, float upper);

class AdsManager : public Singleton<AdsManager> {
 public:
  static constexpr float kWarningSeconds = 3;        ///< the warning shows for the countdown's last seconds
  static constexpr float kFirstInterstitialDelay = 3; ///< seconds from the adverts' start to the first one

  bool rewardedAvailable = true;  ///< the scene's switch on rewarded videos (tests switch it off)

  Event<bool> OnRewardedAvailabityChanged;
  std::function<void()> OnRewardedReward;  ///< one-shot: run when the current video grants its reward
  std::function<void()> OnRewardClosed;    ///< one-shot: run when the current video closes

  static constexpr const char* kNoVideoNotice = "No video right now. Try again in a moment";
  static constexpr const char* kClosedEarlyNotice = "Watch to the end to get the reward";
  static constexpr float kNoticeSeconds = 3;

  float defaultInterstitialNeedTime = 120;        ///< seconds of countdown after each interstitial and at launch
  float InterstitialNeedTimeAfterRewarded = 180;  ///< seconds after a watched video; the countdown's upper bound
  Ref<GameObject> interstitialWarning;            ///< "an advert is coming", shown in the last 3 s
  float gameTime = 0;                             ///< seconds played before adverts start (loaded)
  float targetTime = 300;                         ///< seconds of play after which adverts start

  // Placements shown and suggested, in order (also reported to the analytics).
  std::vector<std::string> shownRewarded;
  std::vector<std::string> suggested;
  std::vector<std::string> shownInterstitials;

  float InterstitialTimeRemain() const;
  void SetInterstitialTimeRemain(float value);

  bool IsRewardedAvailable() const;
  // Shows a video for `rewardName` and clears the reward action; callers attach theirs right
  // after a true return. False (and nothing changes) when no video can be shown now, among
  // others while a video already runs.
  bool ShowRewarded(const std::string& rewardName);
  void SuggestAd(const std::string& rewardName);
  void ShowInterstitialAd(const std::string& interstitialName);
  bool NeedShowInterstitial() const { return InterstitialTimeRemain() == 0; }
  void SetRewardedAvailable(bool available);
  bool AdsStarted() const;             ///< the warm-up is over ("InterReady")
  bool VideoShowing() const { return videoShowing_; }
  bool AdvertPausing() const { return pausedForAd_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  void Describe(nlohmann::json& out) const override;

 private:
  void RewardedDone(std::string placement);
  void RewardedClosed(std::string placement);
  void RewardedStarted(std::string placement);
  void RewardedFailed(std::string placement);
  void RewardedClicked(std::string placement);
  void RewardedAvailabityChanged(bool available);
  void InterstitialShown(std::string placement);
  void InterstitialClosed(std::string placement);
  void InterstitialFailed(std::string placement);
  void BannerLoaded(std::string placement);
  void SdkInitialized();
  void WarmUp();
  static bool GuidedStartOver();
  static bool StoreCovered();
  void CountDown();
  void PauseForAd();
  void ResumeAfterAd();
  AdsProvider& Provider() const;

  float countdown_ = 120;       // seconds; the private copy of "InterstitialTimeRemain"
  bool videoShowing_ = false;   // a video of ours runs
  bool rewardGiven_ = false;    // its reward came already
  std::string videoPlacement_;
  bool pausedForAd_ = false;
  bool lastAvailable_ = true;
};

}  // namespace grocer
