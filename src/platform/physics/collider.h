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
  NavigationRole navigation = NavigationRole::Obstacle;  ///< only for solid colliders
  int navigationArea = 0;  ///< area index (0 = walkable) of walkable ground [Limit: 0..15]

  // The fields that decide its shape and role. Set through the setters, which tell the physics
  // world that the collider changed: a collider nobody changes costs the physics step nothing.
  const glm::vec3& center() const { return center_; }  ///< world units, in the object's local frame
  void SetCenter(const glm::vec3& center);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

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
  // One of those fields was set.
  void Changed();

 private:
  friend class PhysicsWorld;
  friend class QueryGrid;
  glm::vec3 center_{0};
  bool isTrigger_ = false;
  mutable Shape shape_;
  mutable uint64_t shapeVersion_ = 0;
  mutable Params shapeParams_{};
  // Names shape_ as built: a new stamp for every rebuild, never reused by any collider. 0 before
  // the first build.
  mutable uint64_t shapeStamp_ = 0;
  // What the physics step last saw of it (see PhysicsWorld::Step): it only looks again at a
  // collider that changed since.
  uint64_t steppedStamp_ = 0;    // shapeStamp_ then
  uint64_t changedAt_ = 0;       // the last step that looked at it again (steps count from 1)
  bool stepped_ = false;         // live then: it is in the step's contacts
  bool steppedHearing_ = false;  // something on its object listened then
  bool steppedTrigger_ = false;  // isTrigger then
  bool quietBefore_ = false;     // see PhysicsWorld::LookAgain
  bool stepQueued_ = false;      // waits to be looked at by the next step
  bool gridQueued_ = false;      // waits to be filed again by the query grid
  int worldIndex_ = -1;  // place in the physics world's list, -1 when not listed
};

class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return size_; }  ///< world units, before the object's scale
  void SetSize(const glm::vec3& size);

 protected:
  Params ShapeParams() const override;
  Shape BuildShape() const override;

 private:
  glm::vec3 size_{1};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }  ///< world units, scaled by the object's largest scale
  void SetRadius(float radius);

 protected:
  Params ShapeParams() const override;
  Shape BuildShape() const override;

 private:
  float radius_ = 0.5f;
};

// A capsule along one local axis (0 = x, 1 = y, 2 = z); `height` includes the rounded ends.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }  ///< world units
  void SetRadius(float radius);
  float height() const { return height_; }  ///< world units, end to end
  void SetHeight(float height);
  int direction() const { return direction_; }  ///< local axis [Limit: 0..2]
  void SetDirection(int direction);

 protected:
  Params ShapeParams() const override;
  Shape BuildShape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::NavigationRole, "Obstacle", "Walkable", "Ignore");
