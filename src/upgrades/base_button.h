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
  // Raised each time the button comes into view (its tab's page or the panel's contents shown),
  // so that whoever sets it can bring a button that missed refreshes while hidden up to date.
  Event<> OnShown;
  Ref<Button> button;            ///< the UI button on this object, found when it wakes
  Ref<UIGreyscale> uiGreyScale;  ///< the greyscale on this object, found when it wakes (optional)

  void Awake() override;
  void OnEnable() override { OnShown.Invoke(); }
  // Only a visible button changes; a hidden one is set again when it shows (OnShown).
  virtual void SetActive(bool active);

 private:
  void RaiseClick() { OnClick.Invoke(); }
};

}  // namespace grocer
