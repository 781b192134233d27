// Shape: the world-space geometry of a collider (an oriented box, or a capsule: a segment swept by
// a radius, a sphere being a capsule of zero length) and the tests the physics world runs on it:
// overlaps for trigger zones, ray hits for the customers' basket check, closest points for the
// character controller's push-out.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace grocer {

struct Aabb {
  glm::vec3 min{0};
  glm::vec3 max{0};

  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  Aabb Expanded(float by) const { return {min - glm::vec3(by), max + glm::vec3(by)}; }
};

struct Shape {
  enum class Kind { Box, Capsule };
  Kind kind = Kind::Box;
  // Box: centre, orientation and half sizes (world units).
  glm::vec3 center{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::mat3 axes{1};  ///< the rotation as a matrix, kept for the box-box test run on every contact
  glm::vec3 halfExtents{0};
  // Capsule: the segment's ends and the radius (world units). A sphere has a == b.
  glm::vec3 a{0}, b{0};
  float radius = 0;

  Aabb bounds;

  static Shape Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);
  static Shape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);
  static Shape Sphere(const glm::vec3& center, float radius) { return Capsule(center, center, radius); }
};

// True when the two shapes share at least one point.
bool ShapesOverlap(const Shape& s, const Shape& t);

// The point of the (solid) shape nearest to `p`; `p` itself when it lies inside.
glm::vec3 ClosestPointOnShape(const Shape& s, const glm::vec3& p);

// Where a ray from `origin` along the unit `direction` first meets the shape's surface, within
// `maxDistance`. A ray that starts inside the shape does not hit it (a customer's own body
// never blocks its look-ahead).
bool RayShape(const Shape& s, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
              float& distance, glm::vec3& normal);

// How far a capsule (segment a-b, radius) sinks into a shape and which way pushes it out:
// false when they do not touch. `contact` is the shape's point nearest to the capsule.
struct Penetration {
  glm::vec3 normal{0, 1, 0};  ///< unit, from the shape towards the capsule
  float depth = 0;            ///< world units
  glm::vec3 contact{0};
};
bool CapsulePenetration(const glm::vec3& a, const glm::vec3& b, float radius, const Shape& s, Penetration& out);

// Closest points of two segments.
void ClosestSegmentPoints(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0, const glm::vec3& q1,
                          glm::vec3& onP, glm::vec3& onQ);

}  // namespace grocer
