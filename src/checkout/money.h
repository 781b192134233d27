// Money: a pay-in note from the object pool. When the player pays into a purchase zone, notes fly
// from the player into the zone in a hop and go back to the pool when they land.
#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/tween_ease.h"

namespace grocer {

class Money : public Component {
 public:
  Ease transferEase = Ease::OutQuad;  ///< kept for the scene; the hop does not use it
  float transferTime = 0.4f;          ///< seconds of the flight
  float moneyValue = 0;               ///< read by nothing

  // Flies from `startPos` (world) to the origin of `targetParent`; then `onComp`, and back to the pool.
  void Transfer(Transform& targetParent, const glm::vec3& startPos, std::function<void()> onComp = {});
};

}  // namespace grocer
