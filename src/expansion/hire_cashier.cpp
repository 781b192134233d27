#include "expansion/hire_cashier.h"

#include "checkout/check_out.h"
#include "core/saved_keys.h"
#include "expansion/hire_zone.h"
#include "platform/component_type.h"
#include "platform/player_prefs.h"
#include "staff/cashier.h"
#include "staff/workers_manager.h"

namespace grocer {

void HireCashier::Awake() {
  BuyTrigger::Awake();
  SettleHireFlags(*this, worker.Get());
}

void HireCashier::StartKind() {
  onOpen.Invoke();
  if (!Unlocked()) return;
  if (buyImage) buyImage->SetActive(false);
  if (worker)
    if (WorkersManager* workers = WorkersManager::Instance()) workers->AddCashier(*worker);
}

// Both flags are written at once: written a moment later, the payment's next step would find
// the zone still for sale and buy it a second time.
void HireCashier::Buy() {
  PlayerPrefs::SetInt(SavedKeys::ContentUnlockCashier, 1);
  SetUnlock(1);
  if (buyImage) buyImage->SetActive(false);
  if (!worker) return;
  // The till is the cashier's from now on; the shopkeeper's scan, if any, ends here.
  if (worker->checkOut) worker->checkOut->StopServing();
  worker->SetUnlock(1);
  worker->gameObject().SetActive(true);
  worker->GoToPost();
  if (WorkersManager* workers = WorkersManager::Instance()) workers->AddCashier(*worker);
}

}  // namespace grocer

using grocer::HireCashier;
GROCER_COMPONENT(HireCashier, t) {
  t.Inherit("BuyTrigger");
  t.Field("onOpen", &HireCashier::onOpen);
  t.Field("worker", &HireCashier::worker);
}
