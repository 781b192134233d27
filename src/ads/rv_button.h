// RvButton: the watch-a-video button of a boost offer panel, and Megaphone: the HUD's megaphone
// button (customers come faster for a while). A tap shows a rewarded video for the button's
// placement; the scene's OnRewardGained runs when the video grants its reward, which starts the
// boost and closes the panel. An offer panel's decline button appears after 2 s of real time.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_event.h"
#include "platform/tween.h"

namespace grocer {

// Shows a rewarded video for `placement` and runs `gained` once when it is watched to its end;
// nothing when no video can be shown. Shared by the reward buttons.
void WatchForReward(const std::string& placement, const Ref<Component>& owner, SceneEvent* gained);

class RvButton : public Component {
 public:
  static constexpr float kNoThanksDelay = 2;  ///< real seconds before the decline button shows

  Ref<GameObject> noThanksBtn;   ///< the decline button
  std::string rewardName;        ///< placement name of the video
  SceneEvent OnRewardGained;

  void Awake() override;
  void OnEnable() override;
  void ClickRewardAd();
  void ActivateAdButton(bool) {}

 private:
  Tween noThanksCall_;
};

class Megaphone : public Component {
 public:
  SceneEvent OnRewardGained;
  std::string upgradeName;  ///< placement name of the video

  void Awake() override;
  void Start() override;
  void ClickRewardAd();
  void ActivateAdButton(bool) {}
};

}  // namespace grocer
