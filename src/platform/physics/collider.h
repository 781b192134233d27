// Colliders: the space an object takes in the store. Trigger colliders are zones (a shelf's refill
// area, a purchase zone, a money pile) that report who walks in, stays and walks out; solid ones
// (walls, shelves, counters) stop the player's character controller and are cut out of the
// walkable area when a navigation surface is baked. Tag and layer are the object's own.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/field_names.h"
#include "platform/physics/shape.h"

namespace grocer {

// What a solid collider means to a navigation surface that bakes over it.
enum class NavigationRole {
  Obstacle,  ///< cut out of the walkable area, top included (shelves, walls, counters)
  Walkable,  ///< its upward faces are walkable ground (the floor)
  Ignore,    ///< not seen by the bake
};

class Collider : public Component {
 public:
  glm::vec3 center{0};  ///< world units, in the object's local frame
  bool isTrigger = false;
  NavigationRole navigation = NavigationRole::Obstacle;  ///< only for solid colliders
  int navigationArea = 0;  ///< area index (0 = walkable) of walkable ground [Limit: 0..15]

  // The collider's shape in the world now; recomputed only when the transform or the collider's
  // own fields changed since the last call.
  const Shape& worldShape() const;
  const Aabb& bounds() const { return worldShape().bounds; }
  glm::vec3 ClosestPoint(const glm::vec3& point) const { return ClosestPointOnShape(worldShape(), point); }

  // Whether it takes part in the world at the moment: enabled, on an active object, not being
  // destroyed.
  bool IsLive() const { return isActiveAndEnabled() && !gameObject().IsBeingDestroyed(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  using Params = std::array<float, 8>;
  // The collider's own fields that decide its shape, and the shape they give.
  virtual Params ShapeParams() const = 0;
  virtual Shape BuildShape() const = 0;

 private:
  friend class PhysicsWorld;
  friend class QueryGrid;
  mutable Shape shape_;
  mutable uint64_t shapeVersion_ = 0;
  mutable Params shapeParams_{};
  // Names shape_ as built: a new stamp for every rebuild, never reused by any collider, so the
  // physics step can keep answers about a shape by its stamp. 0 before the first build.
  mutable uint64_t shapeStamp_ = 0;
  uint64_t steppedStamp_ = 0;  // shapeStamp_ as the last physics step saw it
  uint64_t steppedAt_ = 0;     // the last physics step it took part in (steps count from 1)
  uint32_t steppedIndex_ = 0;  // its place among that step's live colliders
  bool steppedHearing_ = false;  // something on its object listened at that step
  bool steppedTrigger_ = false;  // isTrigger at that step
  int worldIndex_ = -1;  // place in the physics world's list, -1 when not listed
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1};  ///< world units, before the object's scale

 protected:
  Params ShapeParams() const override;
  Shape BuildShape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  ///< world units, scaled by the object's largest scale

 protected:
  Params ShapeParams() const override;
  Shape BuildShape() const override;
};

// A capsule along one local axis (0 = x, 1 = y, 2 = z); `height` includes the rounded ends.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  ///< world units
  float height = 2;     ///< world units, end to end
  int direction = 1;    ///< local axis [Limit: 0..2]

 protected:
  Params ShapeParams() const override;
  Shape BuildShape() const override;
};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::NavigationRole, "Obstacle", "Walkable", "Ignore");
