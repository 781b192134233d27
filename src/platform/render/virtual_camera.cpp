#include "platform/render/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/render/view_bounds.h"
#include "platform/transform.h"

namespace grocer {

GROCER_COMPONENT(VirtualCamera, t) {
  t.Field("priority", &VirtualCamera::priority);
  t.Field("follow", &VirtualCamera::follow);
  t.Field("lookAt", &VirtualCamera::lookAt);
  t.Field("followOffset", &VirtualCamera::followOffset);
  t.Field("cameraOffset", &VirtualCamera::cameraOffset);
  t.Field("fieldOfView", &VirtualCamera::fieldOfView);
  t.Field("minHorizontalFov", &VirtualCamera::minHorizontalFov);
  t.Field("maxHorizontalFov", &VirtualCamera::maxHorizontalFov);
  t.Field("tallPitch", &VirtualCamera::tallPitch);
  t.Field("tallPivot", &VirtualCamera::tallPivot);
  t.Field("minViewWidth", &VirtualCamera::minViewWidth);
  t.Field("boundsMin", &VirtualCamera::boundsMin);
  t.Field("boundsMax", &VirtualCamera::boundsMax);
  t.Method("SetActive", &VirtualCamera::SetActive);
}

namespace {
std::vector<VirtualCamera*>& ActiveVirtualCameras() {
  static std::vector<VirtualCamera*> list;
  return list;
}
uint64_t& ActivationCounter() {
  static uint64_t counter = 0;
  return counter;
}
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::AllActive() { return ActiveVirtualCameras(); }

// Null when none is listed. Priorities 10, 20, 20 with activations 3, 1, 2 give the last one.
VirtualCamera* VirtualCamera::Best() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : ActiveVirtualCameras())
    if (!best || c->priority > best->priority || (c->priority == best->priority && c->activation_ > best->activation_)) best = c;
  return best;
}

void VirtualCamera::OnEnable() {
  activation_ = ++ActivationCounter();
  ActiveVirtualCameras().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(ActiveVirtualCameras(), this); }
// Erasing again does nothing after OnDisable, and otherwise keeps a dangling pointer out of the
// list.
VirtualCamera::~VirtualCamera() { std::erase(ActiveVirtualCameras(), this); }

void VirtualCamera::SetActive(bool active) { gameObject().SetActive(active); }

CameraPose VirtualCamera::Evaluate(float fallbackFov) {
  Transform& self = transform();
  CameraPose pose;
  pose.position = follow ? follow->position() + followOffset : self.position();
  pose.rotation = self.rotation();
  if (lookAt) {
    glm::vec3 dir = lookAt->position() - pose.position;
    if (glm::dot(dir, dir) > 1e-10f) {
      dir = glm::normalize(dir);
      glm::vec3 up = std::abs(dir.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      pose.rotation = glm::quatLookAtLH(dir, up);
    }
  }
  if (follow) self.SetPosition(pose.position);
  if (lookAt) self.SetRotation(pose.rotation);
  pose.position += pose.rotation * cameraOffset;
  pose.fieldOfView = fieldOfView > 0 ? fieldOfView : fallbackFov;
  const float aspect =
      static_cast<float>(std::max(Input::screenWidth(), 1)) / static_cast<float>(std::max(Input::screenHeight(), 1));
  pose.fieldOfView = FitToAspect(pose.fieldOfView, aspect);
  pose = LeanForTallScreen(pose, aspect);
  if (follow) {
    pose = WidenToView(pose, follow->position(), aspect);
    pose.position = KeepViewOver(pose, aspect, {boundsMin, boundsMax}, follow->position());
  }
  return pose;
}

CameraPose VirtualCamera::LeanForTallScreen(const CameraPose& pose, float aspect) const {
  constexpr float kPortrait = 9.0f / 16.0f, kTallest = 9.0f / 21.0f;
  const float share = std::clamp((kPortrait - aspect) / (kPortrait - kTallest), 0.0f, 1.0f);
  if (tallPitch == 0 || share <= 0) return pose;
  const glm::vec3 pivot = pose.position + pose.rotation * glm::vec3(0, 0, tallPivot);
  CameraPose leant = pose;
  leant.rotation = pose.rotation * glm::angleAxis(glm::radians(tallPitch * share), glm::vec3(1, 0, 0));
  leant.position = pivot - leant.rotation * glm::vec3(0, 0, tallPivot);
  return leant;
}

CameraPose VirtualCamera::WidenToView(CameraPose pose, glm::vec3 target, float aspect) const {
  if (minViewWidth <= 0) return pose;
  const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
  const float distance = glm::dot(target - pose.position, forward);
  const float halfWidthPerDistance = std::tan(glm::radians(pose.fieldOfView) / 2) * aspect;
  if (distance <= 0 || halfWidthPerDistance <= 0) return pose;
  const float needed = minViewWidth / 2 / halfWidthPerDistance;
  if (needed > distance) pose.position -= forward * (needed - distance);
  return pose;
}

float VirtualCamera::FitToAspect(float verticalFov, float aspect) const {
  auto horizontalOf = [&](float v) { return glm::degrees(2 * std::atan(std::tan(glm::radians(v) * 0.5f) * aspect)); };
  auto verticalFor = [&](float h) { return glm::degrees(2 * std::atan(std::tan(glm::radians(h) * 0.5f) / aspect)); };
  const float horizontal = horizontalOf(verticalFov);
  if (minHorizontalFov > 0 && horizontal < minHorizontalFov) return std::min(verticalFor(minHorizontalFov), 170.0f);
  if (maxHorizontalFov > 0 && horizontal > maxHorizontalFov) return std::max(verticalFor(maxHorizontalFov), 1.0f);
  return verticalFov;
}

}  // namespace grocer
