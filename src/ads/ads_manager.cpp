#include "ads/ads_manager.h"

#include <utility>

#include "platform/analytics.h"
#include "platform/component_type.h"

namespace grocer {

void AdsManager::ShowRewarded(const std::string& rewardName) {
  OnRewardedReward = nullptr;
  shownRewarded.push_back(rewardName);
  rewardPending_ = true;
}

void AdsManager::SuggestAd(const std::string& rewardName) {
  suggested.push_back(rewardName);
  Analytics::Send("RewardedVideoSuggested", {{"placement", rewardName}});
}

void AdsManager::SetRewardedAvailable(bool available) {
  if (available == rewardedAvailable) return;
  rewardedAvailable = available;
  OnRewardedAvailabityChanged.Invoke(available);
}

// The video "ends" a frame after it was asked for, so the caller has attached its reward.
void AdsManager::Update() {
  if (!rewardPending_) return;
  rewardPending_ = false;
  if (auto reward = std::exchange(OnRewardedReward, nullptr)) reward();
  if (auto closed = std::exchange(OnRewardClosed, nullptr)) closed();
}

}  // namespace grocer

using grocer::AdsManager;
GROCER_COMPONENT(AdsManager, t) {
  t.Field("rewardedAvailable", &AdsManager::rewardedAvailable);
  t.Method("SetRewardedAvailable", &AdsManager::SetRewardedAvailable);
}
