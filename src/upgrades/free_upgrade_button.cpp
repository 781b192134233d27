#include "upgrades/free_upgrade_button.h"

#include "ads/ad_analytics.h"
#include "ads/ads_manager.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "upgrades/upgrade.h"

namespace grocer {

void FreeUpgradeButton::Start() {
  OnClick.Add(this, &FreeUpgradeButton::ClickRewardAd);
  if (upgrade) upgrade->OnUpgrade.Add(this, &FreeUpgradeButton::Refresh);
  OnShown.Add(this, &FreeUpgradeButton::Refresh);
  Refresh();
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;
  ads->OnRewardedAvailabityChanged.Add(this, &FreeUpgradeButton::ActivateAdButton);
  if (!ads->IsRewardedAvailable()) ads->SuggestAd(upgradeName);
}

void FreeUpgradeButton::OnDestroy() {
  if (upgrade) upgrade->OnUpgrade.Remove(this, &FreeUpgradeButton::Refresh);
}

bool FreeUpgradeButton::Offers() { return !upgrade || upgrade->CheckLevel(); }

// At the top level the button greys out for good.
void FreeUpgradeButton::Refresh() { SetActive(Offers()); }

void FreeUpgradeButton::ClickRewardAd() {
  if (!Offers()) return;
  AdsManager* ads = AdsManager::Instance();
  // A second tap while its video runs is refused, and so attaches nothing.
  if (!ads || !ads->ShowRewarded(upgradeName)) return;  // without a video the player is told so
  // The reward may come after the panel has closed, or after this button is gone.
  Ref<FreeUpgradeButton> self(this);
  std::string placement = upgradeName;
  ads->OnRewardedReward = [self, placement] {
    SendAdEvent("RewardReceived", "RewardedVideo", placement);
    if (self) self->OnRewardGained.Invoke();
  };
}

}  // namespace grocer

using grocer::FreeUpgradeButton;
GROCER_COMPONENT(FreeUpgradeButton, t) {
  t.Inherit("UpgradeButton");
  t.Field("OnRewardGained", &FreeUpgradeButton::OnRewardGained);
  t.Field("upgradeName", &FreeUpgradeButton::upgradeName);
  t.Field("upgrade", &FreeUpgradeButton::upgrade);
  t.Method("ClickRewardAd", &FreeUpgradeButton::ClickRewardAd);
  t.Method("ActivateAdButton", &FreeUpgradeButton::ActivateAdButton);
}
