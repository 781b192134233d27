/*
 * Casts a camera ray to find the collider under the pointer, and builds a tap from two such casts:
 * the press stores what it hit, the release casts again and compares.
 */
#include "minigames/pointer_pick.h"

#include "platform/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_input.h"

namespace grocer {

bool ScenePressBegan() { return Input::GetMouseButtonDown(0) && !UIInput::PointerOverUI(); }

Collider* ColliderUnderPointer(float maxDistance, int layerMask) {
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  Ray ray = camera->ScreenPointToRay(Input::mousePosition());
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask)) return nullptr;
  return hit.collider;
}

Collider* ColliderTap::Update(float maxDistance, int layerMask) {
  // A press over empty space stores null, which replaces an older target.
  if (ScenePressBegan()) pressed_ = ColliderUnderPointer(maxDistance, layerMask);
  if (!Input::GetMouseButtonUp(0) || !pressed_) return nullptr;
  Collider* pressed = pressed_.Get();
  // Cleared whether or not the release matches, so one press gives at most one tap.
  pressed_.Reset();
  return ColliderUnderPointer(maxDistance, layerMask) == pressed ? pressed : nullptr;
}

}  // namespace grocer
