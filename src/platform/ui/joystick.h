// Joystick: the floating on-screen stick the player walks with (and the vacuum mini-game drives
// with). It appears where a touch lands outside the buttons and panels, its knob follows the
// finger within `radius`, and it hides and reads zero when the finger lifts. A scripted stick or
// a gamepad (Input::StickOverride) takes its place.
#pragma once

#include <glm/vec2.hpp>

#include "platform/color.h"
#include "platform/component.h"

namespace grocer {

class Joystick : public Component {
 public:
  float radius = 130;                          ///< canvas units the knob can travel from the centre
  float knobRadius = 55;                       ///< canvas units
  Color ringColor = Color(1, 1, 1, 0.35f);
  Color knobColor = Color(1, 1, 1, 0.75f);
  bool main = true;                            ///< the player's stick, returned by Main()
  glm::vec2 restPosition{0.5f, 0.22f};         ///< where it shows for a scripted stick, 0..1 of its rect

  // -1..1, screen right and up positive; 0 while untouched, switched off or inactive.
  float Horizontal() const { return Value().x; }
  float Vertical() const { return Value().y; }
  glm::vec2 Value() const;
  bool dragging() const { return dragging_; }
  bool visible() const;  ///< drawn now (touched, or a scripted stick is held)

  // Back to rest and hidden (the player's movement is switched off, a mini-game starts).
  void ResetStick();

  // The player's stick: the first active joystick marked `main`, or null.
  static Joystick* Main();

  // Touch routing (UIInput): screen pixels, and pixels per canvas unit where the touch started.
  void BeginDrag(glm::vec2 screen, float pixelsPerUnit);
  void Drag(glm::vec2 screen);
  void EndDrag();

  // Where it draws, in screen pixels (y up): the ring's centre and the knob's centre.
  glm::vec2 ringCentre() const { return start_; }
  glm::vec2 knobCentre() const;
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void SetRestCentre(glm::vec2 screen, float pixelsPerUnit);  ///< layout tells where "rest" is

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool dragging_ = false;
  glm::vec2 start_{0}, current_{0};
  glm::vec2 drag_{0};  // deflection, unit circle
  float pixelsPerUnit_ = 1;
};

}  // namespace grocer
