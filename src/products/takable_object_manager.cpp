/*
 * Runs two endless cycles side by side, one for money and one for boosts, each with at most one
 * offer at a time. A round picks a free point, marks it, waits a random delay, places the offer
 * and lets it expire, then starts the next round as a new routine. The cycles share the list of
 * points, and the mark on a point is what keeps them off each other's place.
 */
#include "products/takable_object_manager.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "ads/reward_obj.h"
#include "ads/reward_offer.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/transform.h"
#include "products/takable_point.h"

namespace grocer {

namespace {
float Between(const glm::vec2& range) { return Random::Range(range.x, range.y); }

bool OfferOpen(const Ref<GameObject>& offer) {
  if (!offer) return false;
  // The search includes inactive children, so a reward hidden at the moment still counts.
  const RewardObj* reward = offer->GetComponentInChildren<RewardObj>(true);
  return reward && RewardOffer::Current().IsOpenFor(*reward);
}
}  // namespace

TakablePoint* TakableObjectManager::FindPoint() {
  std::vector<TakablePoint*> free;
  // Points inside an inactive area are left out, so nothing appears where that area is not shown.
  // Nothing is marked here; the caller has to do it.
  for (const Ref<TakablePoint>& point : takablePoints)
    if (point && point->gameObject().activeInHierarchy() && point->IsEmpty()) free.push_back(point.Get());
  if (free.empty()) return nullptr;
  return free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
}

void TakableObjectManager::Start() {
  StartTimer();
  MoneyStart();
}

void TakableObjectManager::MoneyStart() { StartRoutine(MoneyCycle()); }
void TakableObjectManager::StartTimer() { StartRoutine(BoostCycle()); }

Routine TakableObjectManager::MoneyCycle() {
  // The points free themselves as they wake; the first choice comes a frame later.
  co_await Wait::NextFrame();
  TakablePoint* found = FindPoint();
  // No usable point (the areas holding them are not bought yet): try again later, never in a
  // loop within the frame.
  while (!found) {
    co_await Wait::Seconds(kRetrySeconds);
    found = FindPoint();
  }
  Ref<TakablePoint> point(found);
  // No wait may come between finding the point and marking it, or the other cycle could pick the
  // same one. It is held through the delay too, before anything stands there.
  point->SetIsEmpty(false);
  co_await Wait::Seconds(Between(moneyTime));
  // The point may have been destroyed during the delay; then nothing is placed.
  if (point) moneyOffer = Instantiate(moneyObj, point->transform().position(), glm::quat(1, 0, 0, 0));
  co_await Expire(moneyOffer, point);
  MoneyStart();
}

Routine TakableObjectManager::BoostCycle() {
  co_await Wait::NextFrame();
  TakablePoint* found = nullptr;
  BoostOffer kind = BoostOffer::None;
  for (;;) {
    found = FindPoint();
    // A callback that was never set counts as a boost that is not running.
    const bool skateOn = skateRunning && skateRunning(), capacityOn = capacityRunning && capacityRunning();
    // skate and capacity still tell what the previous round offered, so they must not be changed
    // before this choice.
    kind = ChooseBoostOffer(skateOn, capacityOn, skate, capacity, Random::Value());
    // Point and kind are both needed. As FindPoint marks nothing, a failed try leaves no point
    // blocked during the wait.
    if (found && kind != BoostOffer::None) break;
    // Both boosts running, or no point: asked again a little later.
    co_await Wait::Seconds(kRetrySeconds);
  }
  Ref<TakablePoint> point(found);
  point->SetIsEmpty(false);
  skate = kind == BoostOffer::Skate;
  capacity = kind == BoostOffer::Capacity;
  co_await Wait::Seconds(Between(skateCapacityTime));
  if (point) boostOffer = Instantiate(skate ? skateObj : capacittObj, point->transform().position(), glm::quat(1, 0, 0, 0));
  co_await Expire(boostOffer, point);
  StartTimer();
}

// Runs its full time even when the offer is gone early, so the point stays held and the next round
// waits until then.
Routine TakableObjectManager::Expire(Ref<GameObject> offer, Ref<TakablePoint> point) {
  co_await Wait::Seconds(Between(lifeTime));
  while (OfferOpen(offer)) co_await Wait::NextFrame();
  // Freed whether or not the offer still exists; otherwise the point would be lost to both cycles.
  if (point) point->SetIsEmpty(true);
  if (offer && !offer->IsBeingDestroyed()) offer->scene().Destroy(*offer.Get());
}

void TakableObjectManager::Describe(nlohmann::json& out) const {
  out["pickups"] = {{"money", static_cast<bool>(moneyOffer)}, {"boost", static_cast<bool>(boostOffer)}, {"skate", skate},
                    {"capacity", capacity}};
}

}  // namespace grocer

using grocer::TakableObjectManager;
GROCER_COMPONENT(TakableObjectManager, t) {
  t.Field("moneyObj", &TakableObjectManager::moneyObj);
  t.Field("skateObj", &TakableObjectManager::skateObj);
  t.Field("capacittObj", &TakableObjectManager::capacittObj);
  t.Field("moneyTime", &TakableObjectManager::moneyTime);
  t.Field("skateCapacityTime", &TakableObjectManager::skateCapacityTime);
  t.Field("lifeTime", &TakableObjectManager::lifeTime);
  t.Field("takablePoints", &TakableObjectManager::takablePoints);
}
