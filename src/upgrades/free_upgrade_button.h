// FreeUpgradeButton: a panel button that offers an upgrade level for watching a rewarded video.
// What the reward grants is wired in the scene to OnRewardGained (a free level of an upgrade).
// It does not squeeze when clicked.
#pragma once

#include <string>

#include "platform/scene_event.h"
#include "upgrades/upgrade_button.h"

namespace grocer {

class FreeUpgradeButton : public UpgradeButton {
 public:
  SceneEvent OnRewardGained;  ///< raised when the video's reward is granted
  std::string upgradeName;    ///< placement name for the advert and its reports

  void Start() override;
  void ClickRewardAd();
  void ActivateAdButton(bool) {}
};

}  // namespace grocer
