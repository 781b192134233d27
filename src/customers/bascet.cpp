#include "customers/bascet.h"

#include <nlohmann/json.hpp>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/transform.h"

namespace grocer {

bool Bascet::Lying() const {
  if (transform().parent() || gameObject().IsBeingDestroyed()) return false;
  const Collider* collider = gameObject().GetComponent<Collider>();
  return collider && collider->enabled();
}

void Bascet::Describe(nlohmann::json& out) const { out["bascet"] = {{"lying", Lying()}}; }

}  // namespace grocer

using grocer::Bascet;
GROCER_COMPONENT(Bascet, t) { t.Method("Grapped", &Bascet::Grapped); }
