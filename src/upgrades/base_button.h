// BaseButton: a panel button of the store's interface. Each click raises OnClick; SetActive
// turns the button clickable and in colour, or inert and grey.
#pragma once

#include "platform/component.h"
#include "platform/event.h"

namespace grocer {

class BaseButton : public Component {
 public:
  Event<> OnClick;
  bool interactable = true;  ///< clickable (and in colour)

  // Only a visible button changes; a hidden one is set by the next refresh while it shows.
  virtual void SetActive(bool active);
  // A press of the button (a touch, a script's click): nothing when it is not interactable.
  void Click();

  void Describe(nlohmann::json& out) const override;
};

}  // namespace grocer
