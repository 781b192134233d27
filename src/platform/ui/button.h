// Button: a touchable piece of the interface (upgrade buttons, the HUD's panel and settings
// buttons, order buttons, mini-game keys). A press that starts on it and ends on it is a click:
// the scene's calls in `onClick` run first, then `clicked` listeners added by code. While held it
// darkens; when it cannot be used it shows its disabled tint.
#pragma once

#include "platform/color.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/scene_event.h"

namespace grocer {

class Button : public Component {
 public:
  bool interactable = true;
  SceneEvent onClick;
  Event<> clicked;                                   ///< for code, after the scene's calls
  Color normalColor = Color::White();                ///< tints multiply the images on this object
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

  // Usable now: own flag, the object active, and every canvas group above allowing interaction.
  bool IsInteractable() const;
  // A click as if tapped (scripts, keyboard); ignored when not usable. True when it clicked.
  bool Click();
  void ClickFromScene() { Click(); }
  void SetInteractable(bool value) { interactable = value; }

  bool pressed() const { return pressed_; }
  Color CurrentTint() const;

  void OnDisable() override;
  void Describe(nlohmann::json& out) const override;

 private:
  friend class UIInput;
  bool pressed_ = false;  // held down by the pointer and the pointer still over it
};

}  // namespace grocer
