// LookAtCam: keeps a floating world-space label (a zone's price, a badge over a shelf) turned to
// the camera, so it reads straight on from wherever the view is.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

// The rotation whose forward (+z) points from `camera` toward `label`, world up as up.
glm::quat FacingRotation(const glm::vec3& camera, const glm::vec3& label);

class LookAtCam : public Component {
 public:
  Ref<Transform> cameraTransform;  ///< null: the main camera, found when it starts

  void Start() override;
  void LateUpdate() override;
};

}  // namespace grocer
