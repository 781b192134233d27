// MobMovement: drives the vacuum of the vacuum mini-game with its on-screen joystick, on real
// time (the store is paused), camera-relative so that pushing the stick up moves away from the view.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"

namespace grocer {

class Joystick;
class ParticleSystem;

class MobMovement : public Component {
 public:
  static constexpr float kGravity = 9.81f;  ///< world units per second, a constant fall onto the floor

  Ref<Joystick> myJoystick;        ///< the mini-game's own stick
  float movementSpeed = 2.5f;      ///< world units per second
  Ref<ParticleSystem> movePart;    ///< plays while it moves
  Ref<ParticleSystem> trailPart;   ///< setting without behaviour
  glm::vec3 moveDir{0};

  void Update() override;
  void OnDisable() override;
};

}  // namespace grocer
