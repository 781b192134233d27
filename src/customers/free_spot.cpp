#include "customers/free_spot.h"

#include <glm/geometric.hpp>

#include "platform/random.h"

namespace grocer {

namespace {
glm::vec3 SafeNormalized(const glm::vec3& v) {
  float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0);
}
}  // namespace

FreeSpot SearchFreeSpot(const glm::vec3& targetPosition, const glm::vec3& targetForward, float radius,
                        const FloorSample& sample, const std::function<bool(const glm::vec3&)>& taken) {
  glm::vec3 f = SafeNormalized(targetForward);
  glm::vec3 v = SafeNormalized(2.0f * f + Random::InsideUnitSphere());
  glm::vec3 candidate = targetPosition + v * radius;
  auto redraw = [&] {
    glm::vec2 c = Random::InsideUnitCircle();
    candidate = targetPosition + targetForward + glm::vec3(c.x * radius, 0, c.y * radius);
  };
  FreeSpot spot;
  for (int attempt = 1; attempt <= kFreeSpotTries; ++attempt) {
    glm::vec3 hit;
    if (sample(candidate, radius, hit)) {
      spot.point = hit;
      spot.found = true;
      spot.occupied = taken(hit);
      if (spot.occupied) redraw();
    } else {
      spot.occupied = false;
      redraw();
    }
    bool stillZero = glm::dot(spot.point, spot.point) < 1e-10f;
    if (!spot.occupied && !stillZero) break;
  }
  return spot;
}

}  // namespace grocer
