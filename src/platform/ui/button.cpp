/*
 * Works out whether a button can be used at this moment, and lets that answer gate its clicks,
 * tint and description. Nothing is cached: each query walks up the parents again, so a change in a
 * group above counts at once.
 */
#include "platform/ui/button.h"

#include <nlohmann/json.hpp>

#include "platform/component_type.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace grocer {

bool Button::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    const GameObject& go = t->gameObject();
    // A disabled group has no effect. An enabled one applies its own flag first, and only then can
    // ignoreParentGroups end the walk.
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->enabled()) {
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) break;
    }
    // The nearest enabled canvas ends the walk after the group on its own object was checked, so
    // groups above that canvas have no say.
    if (auto* canvas = go.GetComponent<Canvas>(); canvas && canvas->enabled()) break;
  }
  return true;
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  clicked.Invoke();
  return true;
}

Color Button::CurrentTint() const {
  if (!IsInteractable()) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

// Drops the hold, so the button does not come back with its pressed tint.
void Button::OnDisable() { pressed_ = false; }

void Button::Describe(nlohmann::json& out) const { out["interactable"] = IsInteractable(); }

}  // namespace grocer

using grocer::Button;

GROCER_COMPONENT(Button, t) {
  t.Field("interactable", &Button::interactable);
  t.Field("onClick", &Button::onClick);
  t.Field("normalColor", &Button::normalColor);
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("disabledColor", &Button::disabledColor);
  t.Method("Click", &Button::ClickFromScene);
  t.Method("SetInteractable", &Button::SetInteractable);
}
