/*
 * Turns a label toward the camera every LateUpdate, using FacingRotation on the two positions;
 * Start falls back to the main camera only when the scene set none.
 */
#include "ui/look_at_cam.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/render/camera.h"

namespace grocer {

glm::quat FacingRotation(const glm::vec3& camera, const glm::vec3& label) {
  glm::vec3 forward = label - camera;
  // Closer than a millionth of a unit there is no direction to normalize, so the label gets the
  // identity rotation.
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
  forward = glm::normalize(forward);
  // Straight above or below: any heading will do, so keep the label's top toward the world's +z.
  glm::vec3 up(0, 1, 0);
  if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
  // The up vector chosen above is never parallel to forward, so this cross product has a length to
  // normalize. With the camera at (0, 0, -5) and the label at the origin, right is +x and the
  // result is the identity.
  glm::vec3 right = glm::normalize(glm::cross(up, forward));
  glm::vec3 labelUp = glm::cross(forward, right);
  return glm::quat_cast(glm::mat3(right, labelUp, forward));
}

void LookAtCam::Start() {
  if (!cameraTransform)
    if (Camera* main = Camera::main()) cameraTransform = &main->transform();
}

void LookAtCam::LateUpdate() {
  if (!cameraTransform) return;
  transform().SetRotation(FacingRotation(cameraTransform->position(), transform().position()));
}

}  // namespace grocer

using grocer::LookAtCam;
GROCER_COMPONENT(LookAtCam, t) { t.Field("cameraTransform", &LookAtCam::cameraTransform); }
