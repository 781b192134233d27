// Physics: questions the game asks of the colliders in the store. A ray cast tells a customer
// whether the basket point is straight ahead; a sphere overlap tells whether another customer
// already stands on a spot. Layer masks pick layers by bit (1 << layer).
#pragma once

#include <glm/vec3.hpp>
#include <limits>
#include <vector>

namespace grocer {

class Collider;
class Transform;

struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;  ///< world units from the ray's origin
  Collider* collider = nullptr;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The first collider a ray from `origin` along `direction` meets within `maxDistance`.
  // Colliders the ray starts inside are not hit.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask = AllLayers, bool includeTriggers = true);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit) {
    return Raycast(origin, direction, Infinity, hit);
  }

  // Every live collider touching the sphere.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = AllLayers,
                                              bool includeTriggers = true);
};

}  // namespace grocer
