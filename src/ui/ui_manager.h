// UIManager: the service that owns the HUD's panels. It opens and closes the upgrade panel from
// the HUD's upgrade button (the panel pops up from nothing and shrinks away again, and only takes
// touches while it is open), and names the quest panel and the whole HUD for the quests.
#pragma once

#include "core/singleton.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace grocer {

class CanvasGroup;
class GameObject;

class UIManager : public Singleton<UIManager> {
 public:
  static constexpr float kPanelSeconds = 0.25f;  ///< seconds the panel takes to open or close
  static constexpr float kInsideDelay = 0.1f;    ///< seconds the contents stay hidden after a toggle

  Ref<GameObject> upgradePanel;           ///< the upgrade panel; carries a canvas group
  Ref<GameObject> inside;                 ///< the panel's contents, re-shown shortly after each toggle
  Ease upgradePanelEase = Ease::OutBack;  ///< of the panel's opening and closing scale
  Ref<GameObject> missionPanel;           ///< the quest panel; carries a canvas group
  Ref<CanvasGroup> mainCanvas;            ///< the whole HUD, hidden while the player looks around
  Ref<GameObject> megaPhone;              ///< the megaphone boost's HUD button

  void Start() override;
  void Update() override;
  // Opens the panel when closed, closes it when open; wired to the HUD's upgrade button.
  void ActiveUpgradePanel();
  bool UpgradePanelOpen() const { return active_; }
  // Shows or hides the HUD's megaphone button (hidden while the megaphone boost runs). It shows
  // only while customers are coming: before that the boost could bring nobody.
  void SetMagaphone(bool activate);
  static bool MegaphoneCanHelp();

 private:
  void PanelSettled();
  CanvasGroup* PanelGroup() const;

  void ShowMegaphone();

  bool active_ = false;
  bool megaphoneWanted_ = true;  // no megaphone boost runs
  Tween panelTween_;
  Tween insideCall_;
};

}  // namespace grocer
