// Ray: a half-line in the world, as a tap on the screen becomes one (Camera::ScreenPointToRay)
// and as ray casts take it.
#pragma once

#include <glm/vec3.hpp>

namespace grocer {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  ///< unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace grocer
