// CharacterController: how the shopkeeper walks. Move(delta) slides the upright capsule along
// walls, shelves and counters (solid colliders) instead of passing through them, stops it in
// corners, lifts it onto low steps and keeps it standing on the floor; the caller adds gravity.
// The capsule also counts as a collider for triggers, so the player walks into zones with it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"

namespace grocer {

enum CollisionFlags : int {
  CollisionNone = 0,
  CollisionSides = 1,  ///< touched a wall
  CollisionAbove = 2,  ///< touched a ceiling
  CollisionBelow = 4,  ///< stood on ground
};

class CharacterController : public Collider {
 public:
  CharacterController();

  float radius() const { return radius_; }  ///< world units
  void SetRadius(float radius);
  float height() const { return height_; }  ///< world units, end to end
  void SetHeight(float height);
  float skinWidth = 0.08f;  ///< world units: ground this close below counts as touched
  float stepOffset = 0.3f;  ///< world units: obstacles no taller than this are stepped onto
  float slopeLimit = 45;    ///< degrees: steeper ground acts as a wall

  // Moves by `motion` (world units), sliding along solid colliders. Returns what was touched.
  int Move(const glm::vec3& motion);

  bool isGrounded() const { return grounded_; }
  // World units per second moved this frame (all Move calls of the frame together).
  glm::vec3 velocity() const;
  int collisionFlags() const { return flags_; }

 protected:
  Params ShapeParams() const override;
  Shape BuildShape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  bool grounded_ = false;
  int flags_ = CollisionNone;
  glm::vec3 frameMotion_{0};
  long long motionFrame_ = -1;
};

}  // namespace grocer
