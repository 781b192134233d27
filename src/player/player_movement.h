// PlayerMovement: walks the shopkeeper with the on-screen joystick, camera-relative, at the speed
// upgrade's value whatever the stick's deflection (1.8 times that on the skateboard); faces the
// way it walks, drives the run and skate animations, and is switched off while the game takes
// over (camera fly-tos, the day change, slapping a worker awake).
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/singleton.h"

namespace grocer {

class Animator;
class Joystick;
class SpeedUpgrade;

// The world direction the stick asks for: (x, 0, y) turned about the vertical axis by the
// camera's yaw, of length 1, or zero for a stick at rest.
glm::vec3 CameraRelativeDirection(glm::vec2 stick, float cameraYawDegrees);
// World units per second: the run speed, plus 80 % of it on the skateboard.
float MoveSpeed(float movementSpeed, bool skating);
// The yaw in degrees of a view looking along `forward` (0 looks along +z, 90 along +x).
float YawOf(const glm::vec3& forward);

class PlayerMovement : public Singleton<PlayerMovement> {
 public:
  static constexpr float kGravity = 9.81f;     ///< world units per second, straight down
  static constexpr float kSkateBonus = 0.8f;   ///< share of the speed the skateboard adds
  static constexpr int kSkateLayer = 2;        ///< animator layer of the skate pose

  Ref<Joystick> myJoystick;          ///< null: the interface's main stick
  Ref<Animator> myAnimator;
  Ref<SpeedUpgrade> speedUpgrade;     ///< null: the store's speed upgrade
  Ref<GameObject> skate;              ///< the skateboard model, shown while the boost runs
  Ref<Transform> walkingMopTransform; ///< where the carried mop sits while walking
  Ref<Transform> skateMopTransform;   ///< and while skating
  Ref<Transform> cameraTransform;     ///< the view the stick is read against; null: the main camera
  float movementSpeed = 0;            ///< world units per second, from the speed upgrade
  glm::vec3 moveDir{0};               ///< this frame's direction
  bool movementActive = true;
  bool isRunning = false;
  // Whether the skateboard boost runs; the boosts set it.
  std::function<bool()> skateBoost;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void MovementActive(bool active);
  void SetSkate(bool active);

  // The stick, -1..1 per axis: the on-screen joystick, or a scripted or gamepad stick.
  glm::vec2 StickValue() const;
  bool Skating() const { return skateBoost && skateBoost(); }

 private:
  void ReloadSpeed();
  void Move(const glm::vec3& delta);
  void UpdateAnimation();
};

}  // namespace grocer
