// Pointer picking for the mini-games: what a tap or a drag lands on in the close-up scene. The
// ray goes from the main camera through the pointer and is cast against the mini-game's colliders;
// a touch that started on the interface (a button, a panel) never reaches the scene.
#pragma once

#include "platform/ref.h"

namespace grocer {

class Collider;

// A press began this frame, away from the interface.
bool ScenePressBegan();
// The nearest collider of `layerMask` under the pointer within `maxDistance` world units, or null.
Collider* ColliderUnderPointer(float maxDistance, int layerMask);

// A tap as a button sees it: pressed and released over the same collider. Call Update once a frame.
class ColliderTap {
 public:
  // The collider tapped this frame (released over the one pressed), or null.
  Collider* Update(float maxDistance, int layerMask);
  void Cancel() { pressed_.Reset(); }

 private:
  Ref<Collider> pressed_;
};

}  // namespace grocer
