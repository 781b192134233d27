#include "products/automat.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "checkout/money_area.h"
#include "core/economy_manager.h"
#include "core/income_popup_manager.h"
#include "customers/customer.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "platform/render/particle_system.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {

float StationWorkSeconds(float upgradeValue) {
  if (!std::isfinite(upgradeValue)) return 1;
  return std::max(upgradeValue, 0.0f);
}

namespace {

Routine WorkCycle(Ref<Automat> station, Ref<Customer> customer, float seconds, std::function<void(Customer&)> done) {
  float elapsed = 0;
  while (elapsed < seconds) {
    co_await Wait::NextFrame();
    elapsed += Time::deltaTime;
    if (station && station->fillImage) station->fillImage->SetFillAmount(std::min(elapsed / seconds, 1.0f));
  }
  if (station && station->fillImage) station->fillImage->SetFillAmount(0);
  if (customer) done(*customer);
}

}  // namespace

float Automat::workTime() const {
  float value = 1;
  if (UpgradeManager* upgrades = UpgradeManager::Instance())
    if (auto* speed = upgrades->GetUpgrade<AttendantSpeedUpgrade>()) value = speed->CurrentValue();
  return StationWorkSeconds(value);
}

// The machine always looks full: every slot is stocked and shown, whatever the slot keys say.
void Automat::Start() {
  Shelves::Start();
  avaibleItems.clear();
  for (auto& slot : baseItemList) {
    if (!slot) continue;
    slot->gameObject().SetActive(true);
    avaibleItems.push_back(slot);
  }
  if (fillImage) fillImage->SetFillAmount(0);
  if (!myMoneyArea)
    Log::Warning(transform().Path() + ": the station has no money pile (myMoneyArea); each item is paid out at once");
  if (myMoneyArea) {
    Ref<Automat> self(this);
    myMoneyArea->notePayout = [self] {
      if (self) self->GetMoney();
    };
  }
}

void Automat::AutomatItem(Customer& customer) {
  if (Animator* animator = gameObject().GetComponentInChildren<Animator>(true)) animator->SetTrigger("Play");
  ++working_;
  Ref<Automat> self(this);
  StartRoutine(WorkCycle(self, Ref<Customer>(customer), workTime(), [self](Customer& c) {
    if (!self) return;
    --self->working_;
    self->CycleDone(c);
  }));
}

// The item is the customer's once its cycle ran; it is paid in the same step, so every item
// counted is one note (or one payout), and none is paid twice.
void Automat::CycleDone(Customer& customer) {
  ++customer.stationItems;
  PayItem(customer.transform());
}

bool Automat::CanSell() const { return !myMoneyArea || myMoneyArea->RoomForNotes() > working_; }

void Automat::PayItem(const Transform& from) {
  ++itemsPaid_;
  // The cycle started only with room on the pile, and each cycle's note takes a place of its own.
  if (myMoneyArea) {
    myMoneyArea->SpawnObject(const_cast<Transform&>(from), 1);
    return;
  }
  GetMoney();
}

void Automat::GetMoney() {
  Transform& at = happyParticle ? happyParticle->transform() : transform();
  if (IncomePopupManager* popups = IncomePopupManager::Instance()) popups->EarnMoney(at, earnMoney);
  if (EconomyManager* economy = EconomyManager::Instance()) economy->AddCurrency(earnMoney);
}

void Automat::Describe(nlohmann::json& out) const {
  Shelves::Describe(out);
  out["station"] = {{"paid", itemsPaid_}, {"working", working_}};
}

}  // namespace grocer

using grocer::Automat;
GROCER_COMPONENT(Automat, t) {
  t.Inherit("Shelves");
  t.Field("fillImage", &Automat::fillImage);
  t.Field("earnMoney", &Automat::earnMoney);
  t.Field("myMoneyArea", &Automat::myMoneyArea);
  t.Method("GetMoney", &Automat::GetMoney);
}
