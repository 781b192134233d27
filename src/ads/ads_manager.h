// AdsManager: the one place the game asks for adverts. For now it is a local stand-in with the
// shape the reward features need: a rewarded video is always available (unless a test or the
// scene switches it off) and its reward is granted on the next frame, as if the player watched it
// to the end. The real pacing (banner, interstitial countdown, warm-up time) comes later.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/event.h"

namespace grocer {

class AdsManager : public Singleton<AdsManager> {
 public:
  bool rewardedAvailable = true;  ///< what IsRewardedAvailable reports

  Event<bool> OnRewardedAvailabityChanged;
  std::function<void()> OnRewardedReward;  ///< one-shot: run when the current video grants its reward
  std::function<void()> OnRewardClosed;    ///< one-shot: run when the current video closes

  // Placements shown and suggested, in order (suggestions are also reported to analytics).
  std::vector<std::string> shownRewarded;
  std::vector<std::string> suggested;

  bool IsRewardedAvailable() const { return rewardedAvailable; }
  // Clears the reward action; callers attach theirs right after the call.
  void ShowRewarded(const std::string& rewardName);
  void SuggestAd(const std::string& rewardName);
  void SetRewardedAvailable(bool available);

  void Update() override;

 private:
  bool rewardPending_ = false;
};

}  // namespace grocer
