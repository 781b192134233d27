// ZoneParts: switching the pieces a purchase zone owns on and off: a navigation obstacle with
// its collider (a bought shelf or counter is cut out of the walkable floor), and the grow-in of
// a newly bought piece.
#pragma once

namespace grocer {

class GameObject;
class Transform;

// The object's colliders and its navigation obstacle, if it has one.
void SetObstacleEnabled(GameObject* object, bool enabled);
// Only the navigation obstacle.
void SetNavObstacleEnabled(GameObject* object, bool enabled);
// Shows `piece` and grows it from scale 0 back to the scale it had, over `seconds`.
void GrowIn(Transform& piece, float seconds);

}  // namespace grocer
