/*
 * Shows or hides the button through its CanvasGroup, led by a saved flag that Start reads and
 * UnlockUpgradBtn sets. The object itself stays active while hidden.
 */
#include "upgrades/upgrade_panel_button.h"

#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui/canvas_group.h"

namespace grocer {

void UpgradePanelButton::Awake() {
  canvasGroup = GetComponent<CanvasGroup>();
  if (!canvasGroup) Log::Warning(transform().Path() + ": UpgradePanelButton needs a CanvasGroup on the same object");
}

void UpgradePanelButton::Start() { Show(Unlocked()); }

// The flag is looked up by the object's name, so buttons of the same name share it; no saved value
// means locked.
bool UpgradePanelButton::Unlocked() const { return PlayerPrefs::GetInt(SavedKeys::UpgradeButton(name()), 0) != 0; }

void UpgradePanelButton::UnlockUpgradBtn() {
  PlayerPrefs::SetInt(SavedKeys::UpgradeButton(name()), 1);
  Show(true);
}

void UpgradePanelButton::Show(bool shown) {
  // Without a group nothing can be hidden, but an unlock has still been saved.
  if (!canvasGroup) return;
  canvasGroup->alpha = shown ? 1.0f : 0.0f;
  canvasGroup->interactable = shown;
  canvasGroup->blocksRaycasts = shown;
}

}  // namespace grocer

using grocer::UpgradePanelButton;
GROCER_COMPONENT(UpgradePanelButton, t) {
  t.WritesKeys([](const UpgradePanelButton& button) {
    return std::vector<std::string>{grocer::SavedKeys::UpgradeButton(button.name())};
  });
  t.Method("UnlockUpgradBtn", &UpgradePanelButton::UnlockUpgradBtn);
}
