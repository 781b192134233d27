/*
 * Switches the parts that make an object block the way and starts a piece's growth. Both switches
 * ignore a null object and leave one without an obstacle component otherwise unaffected.
 */
#include "expansion/zone_parts.h"

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/transform_tweens.h"

namespace grocer {

void SetNavObstacleEnabled(GameObject* object, bool enabled) {
  if (!object) return;
  // Found by its registered name, so zones do not depend on how navigation is built.
  if (const ComponentType* type = ComponentRegistry::Instance().Find("NavMeshObstacle"))
    if (Component* obstacle = type->FindOn(*object)) obstacle->SetEnabled(enabled);
}

void SetObstacleEnabled(GameObject* object, bool enabled) {
  if (!object) return;
  for (Collider* c : object->GetComponents<Collider>()) c->SetEnabled(enabled);
  SetNavObstacleEnabled(object, enabled);
}

void GrowIn(Transform& piece, float seconds) {
  // Read before it is zeroed, because it is the tween's target; the piece must therefore be at its
  // full size when this is called.
  glm::vec3 scale = piece.localScale();
  piece.SetLocalScale(glm::vec3(0));
  piece.gameObject().SetActive(true);
  Tweens::Scale(piece, scale, seconds);
}

}  // namespace grocer
