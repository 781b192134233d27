// BaseButton: a panel button of the store's interface, on the object of a UI Button. Each click
// of that button raises OnClick; SetActive makes it clickable and in colour, or inert and grey.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"

namespace grocer {

class Button;
class UIGreyscale;

class BaseButton : public Component {
 public:
  Event<> OnClick;
  Ref<Button> button;            ///< the UI button on this object, found when it wakes
  Ref<UIGreyscale> uiGreyScale;  ///< the greyscale on this object, found when it wakes (optional)

  void Awake() override;
  // Only a visible button changes; a hidden one is set by the next refresh while it shows.
  virtual void SetActive(bool active);

 private:
  void RaiseClick() { OnClick.Invoke(); }
};

}  // namespace grocer
