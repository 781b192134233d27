#include "player/stack_objects.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "products/crate.h"
#include "platform/transform_tweens.h"
#include "products/poses.h"
#include "staff/hauler.h"
#include "staff/workers_manager.h"

namespace grocer {

glm::vec3 StackSlotPosition(int k) { return {0, static_cast<float>(k - 1) * StackObjects::kStep, 0}; }

void StackObjects::GetObject(Crate* crate) {
  Transform* spotTransform = crate ? crate->transform().parent() : nullptr;
  if (!crate || !spotTransform) {
    Log::Error("One of the references is null!");
    return;
  }
  Poses* spot = spotTransform->gameObject().GetComponent<Poses>();
  if (!spot) {
    // Only a crate standing on a spot can be taken.
    Log::Info("Posess");
    return;
  }
  crate->transform().SetParent(&transform());
  const int k = transform().childCount();
  // The hop, the turn upright and the carried size together, all the crate's own so that they
  // can be completed or killed with it.
  Transform& t = crate->transform();
  Tweens::Kill(t);
  Tweens::LocalJump(t, StackSlotPosition(k), kJumpHeight, 1, kJumpSeconds);
  Tweens::LocalRotate(t, glm::quat(1, 0, 0, 0), kJumpSeconds);
  Tweens::Scale(t, kCarriedScale, kJumpSeconds);
  creats.emplace_back(crate);
  // It is no longer any hauler's to fetch.
  if (WorkersManager* workers = WorkersManager::Existing())
    for (const Ref<Hauler>& hauler : workers->hauler)
      if (hauler) std::erase_if(hauler->crates, [&](const Ref<Crate>& c) { return c.Get() == crate; });
  spot->isEmpty = true;
  spot->RemoveItem();
}

Crate* StackObjects::TopCrate() const {
  for (auto it = creats.rbegin(); it != creats.rend(); ++it)
    if (*it) return it->Get();
  return nullptr;
}

void StackObjects::RemoveTopCreate() {
  std::erase_if(creats, [](const Ref<Crate>& c) { return !c; });
  if (creats.empty()) return;
  last = creats.back();
  creats.pop_back();
}

void StackObjects::RemoveCreate(Crate* crate) {
  std::erase_if(creats, [](const Ref<Crate>& c) { return !c; });
  auto it = std::find_if(creats.begin(), creats.end(), [&](const Ref<Crate>& c) { return c.Get() == crate; });
  if (it == creats.end()) return;
  last = *it;
  creats.erase(it);
}

void StackObjects::KillCrate() {
  Crate* crate = last.Get();
  if (!crate || crate->gameObject().IsBeingDestroyed()) return;
  crate->gameObject().scene().Destroy(crate->gameObject());
}

void StackObjects::Describe(nlohmann::json& out) const { out["stack"] = Count(); }

}  // namespace grocer

using grocer::StackObjects;
GROCER_COMPONENT(StackObjects, t) {}
