// FreeUpgradeButton: a panel button that offers an upgrade level for watching a rewarded video.
// What the reward grants is wired in the scene to OnRewardGained (a free level of an upgrade).
// It does not squeeze when clicked. Once its upgrade is at the top level it offers nothing: a
// video there could grant no level.
#pragma once

#include <string>

#include "platform/scene_event.h"
#include "upgrades/upgrade_button.h"

namespace grocer {

class Upgrade;

class FreeUpgradeButton : public UpgradeButton {
 public:
  SceneEvent OnRewardGained;  ///< raised when the video's reward is granted
  std::string upgradeName;    ///< placement name for the advert and its reports
  Ref<Upgrade> upgrade;       ///< the upgrade a reward levels; none: the button always offers

  void Start() override;
  void OnDestroy() override;
  void ClickRewardAd();
  void ActivateAdButton(bool) {}
  // A level can still be granted.
  bool Offers();

 private:
  void Refresh();
};

}  // namespace grocer
