#include "ads/rv_button.h"

#include "ads/ad_analytics.h"
#include "ads/ads_manager.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"

namespace grocer {

void WatchForReward(const std::string& placement, const Ref<Component>& owner, SceneEvent* gained) {
  AdsManager* ads = AdsManager::Instance();
  // A second tap while the video runs is refused here, so it cannot attach a second reward.
  if (!ads || !ads->ShowRewarded(placement)) return;  // without a video the player is told so
  ads->OnRewardedReward = [owner, gained, placement] {
    SendAdEvent("RewardReceived", "RewardedVideo", placement);
    if (owner) gained->Invoke();
  };
}

// The button's own UI button taps it; a panel that is shown again offers its suggestion again.
void RvButton::Awake() {
  if (auto* button = GetComponent<Button>()) button->clicked.Add(this, &RvButton::ClickRewardAd);
}

void RvButton::OnEnable() {
  if (noThanksBtn) {
    noThanksBtn->SetActive(false);
    noThanksCall_.Kill();
    Ref<GameObject> decline = noThanksBtn;
    // Real time: the panel keeps the store paused meanwhile.
    noThanksCall_ = Tweens::DelayedCall(
                        kNoThanksDelay, [decline] { if (decline) decline->SetActive(true); }, true)
                        .SetLink(*this);
  }
  AdsManager* ads = AdsManager::Instance();
  if (ads && !ads->IsRewardedAvailable()) ads->SuggestAd(rewardName);
}

void RvButton::ClickRewardAd() { WatchForReward(rewardName, Ref<Component>(this), &OnRewardGained); }

void Megaphone::Awake() {
  if (auto* button = GetComponent<Button>()) button->clicked.Add(this, &Megaphone::ClickRewardAd);
}

void Megaphone::Start() {
  AdsManager* ads = AdsManager::Instance();
  if (ads && !ads->IsRewardedAvailable()) ads->SuggestAd(upgradeName);
}

void Megaphone::ClickRewardAd() { WatchForReward(upgradeName, Ref<Component>(this), &OnRewardGained); }

}  // namespace grocer

using grocer::Megaphone;
using grocer::RvButton;
GROCER_COMPONENT(RvButton, t) {
  t.Field("noThanksBtn", &RvButton::noThanksBtn);
  t.Field("rewardName", &RvButton::rewardName);
  t.Field("OnRewardGained", &RvButton::OnRewardGained);
  t.Method("ClickRewardAd", &RvButton::ClickRewardAd);
  t.Method("ActivateAdButton", &RvButton::ActivateAdButton);
}
GROCER_COMPONENT(Megaphone, t) {
  t.Field("OnRewardGained", &Megaphone::OnRewardGained);
  t.Field("upgradeName", &Megaphone::upgradeName);
  t.Method("ClickRewardAd", &Megaphone::ClickRewardAd);
  t.Method("ActivateAdButton", &Megaphone::ActivateAdButton);
}
