/*
 * Turns the stick into a world direction each frame, faces the player along it and moves it at a
 * speed set by the upgrade and the skateboard. Update runs the chain: StickValue,
 * CameraRelativeDirection, Move, then UpdateAnimation, with moveDir carrying the result to the
 * last step. Start loads the speed before it subscribes to later upgrades, and OnDestroy undoes
 * the subscription. Clearing movementActive stops the whole chain, so whoever clears it must also
 * end the run animation.
 */
#include "player/player_movement.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/saved_keys.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/input.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/ui/joystick.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "player/player_trigger.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

// Deflection is normalised away: at yaw 90 both (0, 1) and (0, 0.2) give (1, 0, 0). The length
// tests keep a stick at rest from being divided by zero.
glm::vec3 CameraRelativeDirection(glm::vec2 stick, float cameraYawDegrees) {
  glm::vec3 dir(stick.x, 0, stick.y);
  if (glm::dot(dir, dir) < 1e-10f) return glm::vec3(0);
  float length = glm::length(dir);
  if (length <= 1e-5f) return glm::vec3(0);
  dir /= length;
  return glm::angleAxis(cameraYawDegrees * kDegToRad, glm::vec3(0, 1, 0)) * dir;
}

float MoveSpeed(float movementSpeed, bool skating) { return movementSpeed + (skating ? movementSpeed * 0.8f : 0.0f); }

// A view straight up or down has no heading and counts as yaw 0.
float YawOf(const glm::vec3& forward) {
  if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) return 0;
  return std::atan2(forward.x, forward.z) / kDegToRad;
}

void PlayerMovement::Start() {
  if (!speedUpgrade)
    if (UpgradeManager* upgrades = UpgradeManager::Instance()) speedUpgrade = upgrades->GetUpgrade<SpeedUpgrade>();
  if (!myAnimator) myAnimator = gameObject().GetComponentInChildren<Animator>(true);
  ReloadSpeed();
  if (speedUpgrade) speedUpgrade->OnUpgrade.Add(this, &PlayerMovement::ReloadSpeed);
}

void PlayerMovement::OnDestroy() {
  if (speedUpgrade) speedUpgrade->OnUpgrade.Remove(this, &PlayerMovement::ReloadSpeed);
}

void PlayerMovement::ReloadSpeed() {
  if (speedUpgrade) movementSpeed = speedUpgrade->CurrentValue();
}

// The override is read only when there is neither an assigned stick nor a main one.
glm::vec2 PlayerMovement::StickValue() const {
  Joystick* stick = myJoystick ? myJoystick.Get() : Joystick::Main();
  return stick ? stick->Value() : Input::StickOverride();
}

void PlayerMovement::Move(const glm::vec3& delta) {
  if (CharacterController* controller = GetComponent<CharacterController>()) {
    controller->Move(delta);
    return;
  }
  // Without a character controller the floor is where the player stands: nothing to fall to.
  transform().Translate(glm::vec3(delta.x, 0, delta.z));
}

void PlayerMovement::Update() {
  if (!movementActive) return;
  Transform* view = cameraTransform.Get();
  if (!view)
    if (Camera* camera = Camera::main()) view = &camera->transform();
  const float yaw = view ? YawOf(view->forward()) : 0.0f;
  moveDir = CameraRelativeDirection(StickValue(), yaw);
  if (moveDir != glm::vec3(0)) {
    transform().SetRotation(glm::angleAxis(YawOf(moveDir) * kDegToRad, glm::vec3(0, 1, 0)));
    Move(moveDir * MoveSpeed(movementSpeed, Skating()) * Time::deltaTime);
    // A constant fall speed, not an acceleration: a 0.02 s frame lowers the player by about 0.196
    // units. It applies only on frames with stick input, and Move ignores it without a
    // CharacterController.
    Move(glm::vec3(0, -kGravity * Time::deltaTime, 0));
  }
  UpdateAnimation();
}

void PlayerMovement::UpdateAnimation() {
  Animator* animator = myAnimator.Get();
  if (moveDir.x != 0 || moveDir.z != 0) {
    // The code below runs once per run. A boost that starts or ends midway changes the speed at
    // once, through MoveSpeed, but the skate flag only at the next stop or start.
    if (isRunning) return;
    isRunning = true;
    if (animator) animator->SetBool("skate", Skating());
    // The mop moves to the hand that suits the ride only as a run starts.
    PlayerTrigger* trigger = GetComponent<PlayerTrigger>();
    Transform* holder = Skating() ? skateMopTransform.Get() : walkingMopTransform.Get();
    if (trigger && trigger->playerMop && holder) {
      trigger->playerMop->transform().SetPosition(holder->position());
      trigger->playerMop->transform().SetRotation(holder->rotation());
    }
    if (animator) animator->SetBool("running", true);
  } else if (isRunning) {
    isRunning = false;
    if (animator) {
      animator->SetBool("skate", Skating());
      animator->SetBool("running", false);
    }
  }
}

void PlayerMovement::MovementActive(bool active) {
  movementActive = active;
  Joystick* stick = myJoystick ? myJoystick.Get() : Joystick::Main();
  if (stick) {
    // A switched-off stick is hidden and reads zero; it comes back at rest.
    if (!active) {
      // Remembers the stick that was switched off, so the call that switches it on again reaches
      // the same one without asking Main().
      myJoystick = stick;
      stick->ResetStick();
    }
    stick->SetEnabled(active);
  }
  // Update returns early while inactive, so UpdateAnimation would not clear this flag.
  if (!active && myAnimator) myAnimator->SetBool("running", false);
}

// Saves and shows the skateboard state only; the speed follows skateBoost through Skating().
void PlayerMovement::SetSkate(bool active) {
  PlayerPrefs::SetInt(SavedKeys::Skate, active ? 1 : 0);
  if (skate) skate->SetActive(active);
  if (myAnimator) myAnimator->SetLayerWeight(kSkateLayer, static_cast<float>(PlayerPrefs::GetInt(SavedKeys::Skate)));
}

}  // namespace grocer

using grocer::PlayerMovement;
GROCER_COMPONENT(PlayerMovement, t) {
  t.Field("myJoystick", &PlayerMovement::myJoystick);
  t.Field("myAnimator", &PlayerMovement::myAnimator);
  t.Field("speedUpgrade", &PlayerMovement::speedUpgrade);
  t.Field("skate", &PlayerMovement::skate);
  t.Field("walkingMopTransform", &PlayerMovement::walkingMopTransform);
  t.Field("skateMopTransform", &PlayerMovement::skateMopTransform);
  t.Field("cameraTransform", &PlayerMovement::cameraTransform);
  t.Field("movementActive", &PlayerMovement::movementActive);
  t.Method("MovementActive", &PlayerMovement::MovementActive);
  t.Method("SetSkate", &PlayerMovement::SetSkate);
}
