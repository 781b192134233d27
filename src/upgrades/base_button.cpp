#include "upgrades/base_button.h"

#include <nlohmann/json.hpp>

#include "platform/component_type.h"

namespace grocer {

void BaseButton::SetActive(bool active) {
  if (!gameObject().activeInHierarchy()) return;
  interactable = active;
}

void BaseButton::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  OnClick.Invoke();
}

void BaseButton::Describe(nlohmann::json& out) const { out["interactable"] = interactable; }

}  // namespace grocer

using grocer::BaseButton;
GROCER_COMPONENT(BaseButton, t) { t.Method("Click", &BaseButton::Click); }
