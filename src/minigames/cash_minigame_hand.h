// CashMinigameHand: the till mini-game's tutorial hand. It pulses on real time and is placed by
// the till over what the player should tap next, a little below it so the finger tip points there.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/tween.h"

namespace grocer {

class RectTransform;

class CashMinigameHand : public Component {
 public:
  Ref<RectTransform> image;  ///< the hand picture, anchored at its canvas's bottom-left

  void Start() override;
  // Stands the hand over `world` as the main camera sees it, `downPixels` lower; it stays over
  // that point while the view glides from one camera to the next.
  void SetScreenPoint(const glm::vec3& world, float downPixels);
  void LateUpdate() override;
  void Describe(nlohmann::json& out) const override;  ///< the world point it stands over

 private:
  Tween pulse_;
  glm::vec3 target_{0};
  float downPixels_ = 0;
};

}  // namespace grocer
