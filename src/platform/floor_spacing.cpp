#include "platform/floor_spacing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"

namespace grocer {

namespace {

constexpr float kTolerance = 1e-4f;  ///< world units: a gap of exactly the width, as placed, is kept

// A component whose trigger zone has a role on the floor.
struct FloorZone {
  const FloorPlace* place;
  const Component* component;
  FloorRole role;
  Aabb box;
  std::vector<const GameObject*> opens;
};

const BoxCollider* TriggerBoxOf(const GameObject& object) {
  for (BoxCollider* box : object.GetComponents<BoxCollider>())
    if (box->isTrigger()) return box;
  return nullptr;
}

// The player's width: the diameter of its character controller, as scaled in the world.
float PlayerWidth(const std::vector<FloorPlace>& built) {
  for (const FloorPlace& place : built) {
    if (!place.object->CompareTag("Player")) continue;
    if (const CharacterController* body = place.object->GetComponent<CharacterController>()) {
      const glm::vec3 scale = place.object->transform().lossyScale();
      return 2 * body->radius() * std::max(std::fabs(scale.x), std::fabs(scale.z));
    }
  }
  return 0;
}

bool IsAtOrBelow(const GameObject& object, const GameObject& top) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (&t->gameObject() == &top) return true;
  return false;
}

// A zone does not meet what it opens: that is not there while the zone still takes money.
bool Opens(const FloorZone& zone, const FloorZone& other) {
  for (const GameObject* opened : zone.opens)
    if (opened && IsAtOrBelow(*other.place->object, *opened)) return true;
  return false;
}

std::vector<FloorZone> ZonesOf(const std::vector<FloorPlace>& built) {
  std::vector<FloorZone> zones;
  for (const FloorPlace& place : built)
    for (const auto& component : place.object->components()) {
      if (!component->type || component->type->floorRole == FloorRole::None) continue;
      const BoxCollider* trigger = TriggerBoxOf(*place.object);
      if (!trigger) continue;
      FloorZone zone{&place, component.get(), component->type->floorRole, trigger->bounds(), {}};
      if (component->type->opens) zone.opens = component->type->opens(*component);
      zones.push_back(std::move(zone));
    }
  return zones;
}

std::string Describe(const FloorZone& zone) {
  return zone.place->file + ": object '" + zone.place->object->transform().Path() + "' (" + zone.component->type->name +
         ")";
}

std::string Units(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

float LevelGap(const glm::vec3& minA, const glm::vec3& maxA, const glm::vec3& minB, const glm::vec3& maxB) {
  const float dx = std::max({0.0f, minB.x - maxA.x, minA.x - maxB.x});
  const float dz = std::max({0.0f, minB.z - maxA.z, minA.z - maxB.z});
  return std::sqrt(dx * dx + dz * dz);
}

void CheckFloorSpacing(const std::vector<FloorPlace>& built) {
  const float width = PlayerWidth(built);
  if (width <= 0) return;
  const std::vector<FloorZone> zones = ZonesOf(built);
  for (size_t i = 0; i < zones.size(); ++i)
    for (size_t j = i + 1; j < zones.size(); ++j) {
      const FloorZone& a = zones[i];
      const FloorZone& b = zones[j];
      if (a.role != FloorRole::Acts && b.role != FloorRole::Acts) continue;  // two workplaces may touch
      if (a.place->object == b.place->object || Opens(a, b) || Opens(b, a)) continue;
      if (a.box.max.y < b.box.min.y || b.box.max.y < a.box.min.y) continue;  // one above the other
      const float gap = LevelGap(a.box.min, a.box.max, b.box.min, b.box.max);
      if (gap >= width - kTolerance) continue;
      throw SceneError(Describe(a) + " and " + Describe(b) + " lie " + Units(gap) +
                       " apart, less than the player's width of " + Units(width) +
                       ": one stance touches both; move them apart");
    }
}

}  // namespace grocer
