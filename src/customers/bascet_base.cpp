/*
 * Takes the stray baskets off a player who walks into the trigger and turns them into popularity.
 * OnTriggerEnter starts the HandIn routine, which sends the baskets off one after another while
 * tween callbacks take each one off the stack and destroy it on landing. The handingIn_ flag stops
 * a second entry from starting another routine while one is running.
 */
#include "customers/bascet_base.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "customers/bascet.h"
#include "customers/popularity_control.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "platform/transform_tweens.h"
#include "player/bascet_stack.h"
#include "player/player_trigger.h"

namespace grocer {

void BascetBase::OnTriggerEnter(Collider& other) {
  PlayerTrigger* player = other.GetComponentInParent<PlayerTrigger>();
  if (!player || !player->bascetStack || player->bascetStack->Count() == 0 || handingIn_) return;
  StartRoutine(HandIn(Ref<PlayerTrigger>(player)));
}

Routine BascetBase::HandIn(Ref<PlayerTrigger> player) {
  handingIn_ = true;
  Ref<BascetStack> stack = player->bascetStack;
  // A copy, last element first, because the landing callbacks change the stack while this loop is
  // still waiting.
  std::vector<Ref<Bascet>> baskets(stack->creats.rbegin(), stack->creats.rend());
  Transform* landing = point ? point.Get() : &transform();
  int count = 0;
  for (size_t i = 0; i < baskets.size(); ++i) {
    // Three baskets set off at 0, 0.15 and 0.30 seconds, so the second leaves before the first
    // lands at 0.25.
    if (i > 0) co_await Wait::Seconds(kStagger);
    Ref<Bascet> basket = baskets[i];
    if (!basket) continue;
    ++count;
    Transform& t = basket->transform();
    Tweens::Kill(t);
    t.SetParent(landing);
    Tweens::LocalRotate(t, glm::quat(1, 0, 0, 0), kHopSeconds);
    // Refs are captured because the basket or the stack may be gone by the time the hop ends.
    Tweens::LocalJump(t, glm::vec3(0), kHopHeight, 1, kHopSeconds).OnComplete([basket, stack] {
      if (!basket) return;
      if (stack) stack->RemoveTopCreate(basket.Get());
      if (!basket->gameObject().IsBeingDestroyed()) basket->gameObject().scene().Destroy(basket->gameObject());
    });
  }
  if (player) {
    if (player->myAnimator) player->myAnimator->SetTrigger("withoutbox");
    player->holdingCrate = player->holdingBascet = player->holdingMop = false;
  }
  returned += count;
  // Added once per visit: three live baskets give 6.
  if (PopularityControl* popularity = PopularityControl::Instance()) popularity->AddPopularity(kPopularityPerBascet * static_cast<float>(count));
  if (happyParticle) happyParticle->Play();
  handingIn_ = false;
}

void BascetBase::Describe(nlohmann::json& out) const { out["bascetBase"] = {{"returned", returned}}; }

}  // namespace grocer

using grocer::BascetBase;
GROCER_COMPONENT(BascetBase, t) {
  t.Field("point", &BascetBase::point);
  t.Field("happyParticle", &BascetBase::happyParticle);
}
