/*
 * Joins a UI Button and an optional greyscale into one control: Awake finds both and forwards
 * clicks to OnClick through RaiseClick, and SetActive switches both together.
 */
#include "upgrades/base_button.h"

#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "upgrades/ui_greyscale.h"

namespace grocer {

void BaseButton::Awake() {
  button = GetComponent<Button>();
  uiGreyScale = GetComponent<UIGreyscale>();
  if (!button) {
    Log::Warning(transform().Path() + ": BaseButton needs a Button on the same object; it will never be clicked");
    return;
  }
  button->clicked.Add(this, &BaseButton::RaiseClick);
}

void BaseButton::SetActive(bool active) {
  // A call while hidden is dropped, not remembered, so its state must be sent again on OnShown.
  if (!gameObject().activeInHierarchy()) return;
  if (button) button->interactable = active;
  if (uiGreyScale) uiGreyScale->SetActive(active);
}

}  // namespace grocer

using grocer::BaseButton;
GROCER_COMPONENT(BaseButton, t) { t.Method("SetActive", &BaseButton::SetActive); }
