#include "player/stack_objects.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/player_prefs.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "products/crate.h"
#include "platform/transform_tweens.h"
#include "player/player_trigger.h"
#include "products/poses.h"
#include "products/shelves_manager.h"
#include "staff/hauler.h"
#include "staff/workers_manager.h"

namespace grocer {

// Item 1 rests at height 0, item 3 at (3 - 1) * 0.2 = 0.4.
glm::vec3 StackSlotPosition(int k) { return {0, static_cast<float>(k - 1) * StackObjects::kStep, 0}; }

// The parent's name tells carriers apart; an anchor without a parent uses its own. Loading and
// saving both build the key here, so a count is found again only while that name stays the same.
std::string StackObjects::CarriedKey() const {
  const Transform* carrier = transform().parent();
  return SavedKeys::CarriedCrates(carrier ? carrier->gameObject().name : name(), SavedKeys::StageNameOf(gameObject()));
}

// Unlike Count(), this skips entries whose object is gone or going, so they are not saved as
// crates in hand.
int StackObjects::Carried() const {
  int n = 0;
  for (const Ref<Crate>& c : creats)
    if (c && !c->gameObject().IsBeingDestroyed()) ++n;
  return n;
}

void StackObjects::SaveCarried() { PlayerPrefs::SetInt(CarriedKey(), Carried()); }

void StackObjects::Start() {
  const std::string key = CarriedKey();
  const int saved = PlayerPrefs::GetInt(key);
  if (saved < 0) Log::Warning(key + ": the saved " + std::to_string(saved) + " carried crates are below zero; none are carried");
  if (saved <= 0) return;
  // Beyond any carrier's reach: a damaged value, not crates.
  constexpr int kMostCarried = 64;
  const int kept = std::min(saved, kMostCarried);
  if (kept != saved)
    Log::Warning(key + ": the saved " + std::to_string(saved) + " carried crates are more than any carrier holds; keeping " +
                 std::to_string(kept));
  for (int i = 0; i < kept; ++i) RestoreCrate();
  // Counted afresh because RestoreCrate can fail: with 3 saved and no template this is 0, which is
  // saved, and the carrier is not told.
  cratesRestored = Carried();
  SaveCarried();
  if (cratesRestored == 0) return;
  if (PlayerTrigger* player = GetComponentInParent<PlayerTrigger>()) player->CarryRestoredCrates();
  if (Hauler* hauler = GetComponentInParent<Hauler>()) hauler->CarryOn();
}

// A copy of the store's crate template, already in its place on the pile.
void StackObjects::RestoreCrate() {
  ShelvesManager* manager = ShelvesManager::Instance();
  if (!manager || !manager->baseCrate) {
    Log::Error(CarriedKey() + ": the shelves manager has no crate template (baseCrate) to put back a carried crate");
    return;
  }
  GameObject* copy = Instantiate(manager->baseCrate, &transform());
  if (!copy) return;
  Crate* crate = copy->GetComponent<Crate>();
  if (!crate) {
    // Without a Crate the copy cannot enter creats, so it must not stay behind as a stray child of
    // the anchor.
    Engine::Instance().scene().Destroy(*copy);
    return;
  }
  Transform& t = copy->transform();
  // The copy is already a child of the anchor and counts itself, so the first one gets slot 1.
  t.SetLocalPosition(StackSlotPosition(transform().childCount()));
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  t.SetLocalScale(kCarriedScale);
  // Carried, a crate is no zone to touch.
  for (Collider* collider : copy->GetComponents<Collider>()) collider->SetEnabled(false);
  creats.emplace_back(crate);
}

void StackObjects::GetObject(Crate* crate) {
  Transform* spotTransform = crate ? crate->transform().parent() : nullptr;
  if (!crate || !spotTransform) {
    Log::Error("One of the references is null!");
    return;
  }
  Poses* spot = spotTransform->gameObject().GetComponent<Poses>();
  if (!spot) {
    // Only a crate standing on a spot can be taken.
    Log::Debug("Posess");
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
  SaveCarried();
}

// Passes over null references without erasing them; null when no crate is left.
Crate* StackObjects::TopCrate() const {
  for (auto it = creats.rbegin(); it != creats.rend(); ++it)
    if (*it) return it->Get();
  return nullptr;
}

// Null entries go first, so that back() is a real crate. On an empty pile, last and the saved
// count stay as they are.
void StackObjects::RemoveTopCreate() {
  std::erase_if(creats, [](const Ref<Crate>& c) { return !c; });
  if (creats.empty()) return;
  last = creats.back();
  creats.pop_back();
  SaveCarried();
}

// When the crate is not found, last and the saved count are left alone, so a following KillCrate
// would act on the earlier crate.
bool StackObjects::RemoveCreate(Crate* crate) {
  std::erase_if(creats, [](const Ref<Crate>& c) { return !c; });
  auto it = std::find_if(creats.begin(), creats.end(), [&](const Ref<Crate>& c) { return c.Get() == crate; });
  if (it == creats.end()) return false;
  last = *it;
  creats.erase(it);
  SaveCarried();
  return true;
}

// Counts before destroying, since Carried() skips objects being destroyed. The loop runs over a
// copy of the child list, which destruction may change.
int StackObjects::DropAll() {
  const int dropped = Carried();
  // Everything on the anchor goes, the crate of a refill still running included (used up already).
  for (Transform* child : std::vector<Transform*>(transform().children()))
    if (!child->gameObject().IsBeingDestroyed()) child->gameObject().scene().Destroy(child->gameObject());
  creats.clear();
  SaveCarried();
  return dropped;
}

// A repeated call finds last null or already being destroyed and does nothing.
void StackObjects::KillCrate() {
  Crate* crate = last.Get();
  if (!crate || crate->gameObject().IsBeingDestroyed()) return;
  crate->gameObject().scene().Destroy(crate->gameObject());
}

void StackObjects::Describe(nlohmann::json& out) const { out["stack"] = Count(); }

}  // namespace grocer

using grocer::StackObjects;
GROCER_COMPONENT(StackObjects, t) {
  t.WritesKeys([](const StackObjects& stack) { return std::vector<std::string>{stack.CarriedKey()}; });
}
