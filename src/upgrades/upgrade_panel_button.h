// UpgradePanelButton: a button of the upgrade interface that stays hidden (invisible, letting
// touches through) until the game unlocks it; once unlocked it stays shown across restarts.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

class CanvasGroup;

class UpgradePanelButton : public Component {
 public:
  Ref<CanvasGroup> canvasGroup;  ///< the group on this object, found when it wakes

  void Awake() override;
  void Start() override;
  // Reveals the button for good; scene events call it.
  void UnlockUpgradBtn();
  bool Unlocked() const;

 private:
  void Show(bool shown);
};

}  // namespace grocer
