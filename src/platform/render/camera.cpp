/*
 * Keeps a list of enabled cameras and converts between world, viewport and screen coordinates.
 * Going to the screen, a point passes through the view and projection matrices; coming back, it is
 * rebuilt from the field of view and the transform, without inverting a matrix. The two directions
 * agree only while they clamp the field of view alike and use the same aspect. Screen versions
 * scale the viewport ones by Input's pixel size.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/component_type.h"
#include "platform/input.h"
#include "platform/render_hooks.h"
#include "platform/transform.h"

namespace grocer {

namespace {

// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation.
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// The UI projects world-space labels through the main camera.
[[maybe_unused]] const bool kHookInstalled = [] {
  // Without a camera the hook gives the identity matrix, and sizes below 1 count as 1 so the
  // aspect never divides by zero.
  RenderHooks::ViewProjection() = [](int width, int height) {
    Camera* camera = Camera::main();
    if (!camera) return glm::mat4(1);
    return camera->ViewProjection(static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1)));
  };
  return true;
}();

}  // namespace

GROCER_COMPONENT(Camera, t) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("backgroundColor", &Camera::backgroundColor);
}

// Ties go to the camera enabled earliest, since OnEnable appends; disabling and enabling one moves
// it to the back.
Camera* Camera::main() {
  const auto& all = EnabledCameras();
  for (Camera* c : all)
    if (c->CompareTag("MainCamera")) return c;
  return all.empty() ? nullptr : all.front();
}

const std::vector<Camera*>& Camera::AllCameras() { return EnabledCameras(); }

void Camera::OnEnable() { EnabledCameras().push_back(this); }
void Camera::OnDisable() { std::erase(EnabledCameras(), this); }
// Covers a camera destroyed while still listed; after OnDisable there is nothing left to erase and
// this does nothing.
Camera::~Camera() { std::erase(EnabledCameras(), this); }

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  glm::mat4 pose = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  // Eye space looks down -Z in OpenGL; the game's cameras look down +Z.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps the far plane at least 0.1% beyond the near one, as the projection divides by their
  // difference: near 0.3 with far 0.1 gives 0.3003.
  float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspective(glm::radians(fov), std::max(aspectRatio, 1e-4f), nearPlane, farPlane);
}

int Camera::pixelWidth() const { return Input::screenWidth(); }
int Camera::pixelHeight() const { return Input::screenHeight(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1);
  glm::vec4 clip = ProjectionMatrix(aspect()) * eye;
  // Eye space has its view direction along -Z, so the sign is turned back: a point 5 units ahead
  // has eye.z -5 and depth 5.
  float depth = -eye.z;
  // Points behind the camera project mirrored, as they do through a real lens equation; callers
  // test z first.
  float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // Clip x and y divided by w run from -1 to 1 across the view; halving and adding 0.5 maps them
  // to 0..1, so the centre gives 0.5.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  glm::vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  // At distance z the view is 2 z tan(fov / 2) tall.
  float halfHeight = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  float halfWidth = halfHeight * aspect();
  // Built in the camera's own space, where forward is +Z, so no flip is needed. With a 90 degree
  // view, viewport (0.5, 1) at z 10 gives (0, 10, 10).
  glm::vec3 local((viewport.x * 2 - 1) * halfWidth * viewport.z, (viewport.y * 2 - 1) * halfHeight * viewport.z, viewport.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  glm::vec3 onNear = ViewportToWorldPoint({viewport, nearPlane});
  // Both points lie on one line through the camera's position, one unit of depth apart. Off centre
  // they are further apart than that, hence the normalize: at the top of a 90 degree view the
  // difference is 1.41 long.
  glm::vec3 onFar = ViewportToWorldPoint({viewport, nearPlane + 1});
  return {onNear, glm::normalize(onFar - onNear)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())});
}

}  // namespace grocer
