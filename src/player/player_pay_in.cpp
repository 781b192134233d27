// The player's side of the purchase zones (PlayerTrigger): waiting on a zone, paying the balance
// into it over one second, and the notes that fly into it meanwhile.
#include <algorithm>
#include <glm/vec3.hpp>

#include "checkout/money.h"
#include "core/economy_manager.h"
#include "core/object_pooler.h"
#include "expansion/buy_trigger.h"
#include "expansion/new_area_buy.h"
#include "platform/haptics.h"
#include "platform/time.h"
#include "player/pay_in.h"
#include "player/player_trigger.h"

namespace grocer {

namespace {
// The whole money units a balance holds, 0 when it holds none; never more than an int holds.
int WholeUnits(float balance) {
  if (!(balance >= 1)) return 0;
  return balance >= 2147483647.0f ? 2147483647 : static_cast<int>(balance);
}
}  // namespace

void PlayerTrigger::PurchaseZoneEnter(BuyTrigger& zone) {
  if (zone.Unlocked()) return;
  zone.OnEnter();
  if (dynamic_cast<NewAreaBuy*>(&zone) && zone.lockArea) return;
  if (zone.free) {
    zone.PauseFakeTween();
    zone.FakeTween(1);
    return;
  }
  waitTween.Kill();
  payInStarted_ = false;
  payZone_ = &zone;
  Ref<BuyTrigger> target(zone);
  waitTween = Tweens::DelayedCall(buyWaitTime, [this, target] {
    if (!target) return;
    payInStarted_ = true;
    StopRoutine(lastRoutine);
    lastRoutine = StartRoutine(PayIn(target, target->CurrentMoney(), kPayInSeconds));
  }).SetLink(*this);
}

void PlayerTrigger::PurchaseZoneExit(BuyTrigger& zone) {
  const bool bought = zone.Unlocked();
  // Zones can overlap: stepping out of one the player already left for another must not stop
  // the wait or the payment of the zone the player stands on now.
  if (payZone_.Get() == &zone) {
    waitTween.Kill();
    if (!bought && payInStarted_) {
      // What was paid stays paid, on both sides.
      StopRoutine(virtualRoutine);
      StopRoutine(lastRoutine);
    }
    payInStarted_ = false;
    payZone_ = nullptr;
  }
  if (!bought) zone.OnExit();
  if (zone.free) {
    zone.PauseFakeTween();
    zone.FakeTween(0);
  }
}

Routine PlayerTrigger::PayIn(Ref<BuyTrigger> zone, int need, float duration) {
  EconomyManager* economy = EconomyManager::Instance();
  if (!economy || !zone) co_return;
  const PayInPlan plan = PayInPlan::Make(economy->Currency(), need);
  StopRoutine(virtualRoutine);
  virtualRoutine = StartRoutine(FlyNotes(zone));
  float t = 0;
  int charged = 0;  // money units taken from the balance so far
  for (;;) {
    if (t > duration) {
      StopRoutine(virtualRoutine);
      co_return;
    }
    t += Time::deltaTime;
    const double u = duration > 0 ? t / duration : 1.0;
    // The first step drops the balance's fraction, as paying always has; after it, each frame
    // takes only its own step, so money that arrives during the second is not written over.
    const bool firstStep = charged == 0 && t <= Time::deltaTime;
    const float before = firstStep ? static_cast<float>(plan.balanceFrom) : economy->Currency();
    // Money spent elsewhere meanwhile (an upgrade bought during the second) can leave less than
    // the plan's step: take only what is there, and the zone is owed the rest.
    const int step = std::min(plan.PaidAt(u) - charged, WholeUnits(before));
    economy->SetCurrency(before - static_cast<float>(step));
    charged += step;
    if (!zone) co_return;
    zone->TransferComplate(plan.OwedAt(u) + (plan.PaidAt(u) - charged));
    co_await Wait::NextFrame();
  }
}

Routine PlayerTrigger::FlyNotes(Ref<BuyTrigger> zone) {
  for (;;) {
    co_await Wait::Seconds(kNoteGap);
    if (PlayThrottledSound(moneyTransferClip, kMoneyVolume)) Haptics::Play(HapticPulse::Soft);
    EconomyManager* economy = EconomyManager::Instance();
    if (!economy || WholeUnits(economy->Currency()) <= 0 || !zone) co_return;
    if (ObjectPooler* pool = ObjectPooler::Instance())
      if (Money* note = pool->GetPooledObject<Money>("Money")) {
        note->Transfer(zone->transform(), transform().position() + glm::vec3(0, 1, 0));
        ++notesSent;
      }
    co_await Wait::Seconds(kNotePause);
  }
}

}  // namespace grocer
