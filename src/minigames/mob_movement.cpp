/*
 * Turns the stick's deflection into a camera-relative direction each frame, faces the object along
 * it and moves it, through the character controller if one is enabled and by plain translation
 * otherwise. The particle effect follows the same stick test, so it starts with a push and stops
 * on release or when the component is disabled.
 */
#include "minigames/mob_movement.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component_type.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/time.h"
#include "platform/ui/joystick.h"
#include "player/player_movement.h"

namespace grocer {

void MobMovement::Update() {
  const glm::vec2 stick = myJoystick ? myJoystick->Value() : glm::vec2(0);
  moveDir = glm::vec3(stick.x, 0, stick.y);
  // A squared length of 1e-10 is a deflection of 0.00001, below which the stick counts as
  // released.
  if (glm::dot(moveDir, moveDir) < 1e-10f) {
    if (movePart && movePart->isPlaying()) movePart->Stop();
    return;
  }
  if (movePart && !movePart->isPlaying()) movePart->Play();
  Camera* camera = Camera::main();
  const float yaw = camera ? camera->transform().eulerAngles().y : 0;
  moveDir = CameraRelativeDirection(stick, yaw);
  if (glm::dot(moveDir, moveDir) < 1e-10f) return;
  // With GLM's default right-handed convention quatLookAt aims local -Z along its argument, so the
  // negation makes local +Z face the movement.
  transform().SetRotation(glm::quatLookAt(-moveDir, glm::vec3(0, 1, 0)));
  const float dt = Time::unscaledDeltaTime;
  const glm::vec3 motion = moveDir * movementSpeed * dt + glm::vec3(0, -kGravity * dt, 0);
  if (auto* controller = GetComponent<CharacterController>(); controller && controller->enabled()) {
    controller->Move(motion);
  } else {
    transform().Translate(moveDir * movementSpeed * dt);
  }
}

void MobMovement::OnDisable() {
  if (movePart) movePart->Stop();
}

}  // namespace grocer

using grocer::MobMovement;
GROCER_COMPONENT(MobMovement, t) {
  t.Field("myJoystick", &MobMovement::myJoystick);
  t.Field("movementSpeed", &MobMovement::movementSpeed);
  t.Field("movePart", &MobMovement::movePart);
  t.Field("trailPart", &MobMovement::trailPart);
  t.Required("myJoystick");
}
