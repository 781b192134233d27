// Camera: the eye the store is seen through. A perspective camera looking along its transform's
// forward (+Z) with +Y up; it projects world points to the screen (where the tutorial hand and
// world labels go, whether a stray basket would be seen) and turns taps into rays.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/ray.h"

namespace grocer {

class Camera : public Component {
 public:
  float fieldOfView = 60;        ///< degrees, vertical [Limit: 1..179]
  float nearClipPlane = 0.3f;    ///< world units [Limit: > 0]
  float farClipPlane = 500;      ///< world units [Limit: > nearClipPlane]
  Color backgroundColor{0.78f, 0.90f, 0.96f, 1};

  // The camera tagged "MainCamera", else the first enabled one; null when there is none.
  static Camera* main();
  static const std::vector<Camera*>& AllCameras();

  // World to eye space: the camera's pose without scale, with the view direction turned to
  // OpenGL's -Z.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  glm::mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

  // The screen is Input's screen size in pixels, origin at the bottom-left.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // x, y in pixels; z = distance in front of the camera along its forward axis (world units,
  // negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // x, y from 0 to 1 across the view; z as above.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // The inverses: z is the distance in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  // From the near plane through the pixel.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;
};

}  // namespace grocer
