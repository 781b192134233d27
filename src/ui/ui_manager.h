// UIManager: the service that owns the HUD's panels. For now it opens and closes the upgrade
// panel from the HUD's upgrade button: the panel pops up from nothing and shrinks away again,
// and only takes touches while it is open.
#pragma once

#include "core/singleton.h"
#include "platform/ref.h"

namespace grocer {

class CanvasGroup;
class GameObject;

// The panel's size while it opens (or, run backwards, closes), as a share of its full size,
// `elapsed` seconds into an animation of `duration` seconds: a quick pop with a little overshoot.
float PanelOpenScale(float elapsed, float duration);

class UIManager : public Singleton<UIManager> {
 public:
  static constexpr float kPanelSeconds = 0.25f;   ///< seconds the panel takes to open or close
  static constexpr float kInsideDelay = 0.1f;     ///< seconds the contents stay hidden after a toggle

  Ref<GameObject> upgradePanel;  ///< the upgrade panel; carries a canvas group
  Ref<GameObject> inside;        ///< the panel's contents, re-shown shortly after each toggle

  void Start() override;
  // Opens the panel when closed, closes it when open; wired to the HUD's upgrade button.
  void ActiveUpgradePanel();
  bool UpgradePanelOpen() const { return active_; }

 private:
  Routine AnimatePanel(bool opening);
  Routine ShowInsideLater();
  CanvasGroup* PanelGroup() const;

  bool active_ = false;
  RoutineHandle panelRoutine_;
  RoutineHandle insideRoutine_;
};

}  // namespace grocer
