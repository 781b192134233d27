// VirtualCamera: one view the main camera can take (the gameplay view over the player, a quest's
// fly-to view of its goal, a mini-game's close-up). It stands at its follow target plus a world
// offset (or where its object is), looks at its look-at target (or along its object's rotation),
// then moves by an offset in its own axes. The camera brain hands the main camera to the
// highest-priority one that is active.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

// Where a camera is and what it sees.
struct CameraPose {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;  ///< degrees, vertical
};

class VirtualCamera : public Component {
 public:
  int priority = 10;                 ///< higher wins; ties go to the most recently activated
  Ref<Transform> follow;             ///< none: the camera stands at its own object
  Ref<Transform> lookAt;             ///< none: it faces along its own object's rotation
  glm::vec3 followOffset{0};         ///< world units, world axes, from the follow target
  glm::vec3 cameraOffset{0};         ///< world units in the camera's own axes (+z: along the view)
  float fieldOfView = 0;             ///< degrees; 0 keeps the main camera's
  // The view's width across the screen kept within these (degrees; 0: no bound), whatever the
  // screen's shape: a tall phone widens a close-up instead of cutting its set's sides, a wide
  // screen narrows it instead of showing past its set.
  float minHorizontalFov = 0;
  float maxHorizontalFov = 0;
  // On a phone taller than 9:16 a close-up whose width is all taken leans over its set instead of
  // adding empty view above and below: it turns down about the point `tallPivot` world units
  // ahead, by up to `tallPitch` degrees, all of it at 9:21 and more.
  float tallPitch = 0;
  float tallPivot = 0;
  // World units the view shows across at its follow target, at least (0: no bound): a narrower
  // screen moves the camera back along its view, so a tall phone sees as much of the store's width
  // as a wide one, at the same angle. [Limit: >= 0]
  float minViewWidth = 0;
  // The floor (world x in .x, z in .y) a following view keeps over; none while empty. Set by the
  // floor's own CameraBounds.
  glm::vec2 boundsMin{0}, boundsMax{0};

  void Follow(Transform* target) { follow = target; }
  void LookAt(Transform* target) { lookAt = target; }
  void SetFollowOffset(const glm::vec3& offset) { followOffset = offset; }
  void SetCameraOffset(const glm::vec3& offset) { cameraOffset = offset; }
  void SetBounds(glm::vec2 min, glm::vec2 max) {
    boundsMin = min;
    boundsMax = max;
  }
  // Scene-callable switch: the same as activating or deactivating the camera's object.
  void SetActive(bool active);

  // The pose this camera asks for now; also moves its own object to the follow and look-at
  // result, as a camera standing there would. `fallbackFov` is used when fieldOfView is 0.
  CameraPose Evaluate(float fallbackFov);
  // `pose` moved back along its view until it shows `minViewWidth` across at `target` on a screen
  // of `aspect`.
  CameraPose WidenToView(CameraPose pose, glm::vec3 target, float aspect) const;
  // The vertical field of view that keeps `verticalFov` within the horizontal bounds on a screen
  // of `aspect` (width / height).
  float FitToAspect(float verticalFov, float aspect) const;
  // `pose` leant over its set for a screen of `aspect` (width / height).
  CameraPose LeanForTallScreen(const CameraPose& pose, float aspect) const;

  uint64_t activationOrder() const { return activation_; }
  // Active and enabled virtual cameras.
  static const std::vector<VirtualCamera*>& AllActive();
  // The one a brain would choose now, or null.
  static VirtualCamera* Best();

  void OnEnable() override;
  void OnDisable() override;
  ~VirtualCamera() override;

 private:
  uint64_t activation_ = 0;
};

}  // namespace grocer
