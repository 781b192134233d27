#include "expansion/hire_attendant.h"

#include "expansion/hire_zone.h"
#include "platform/component_type.h"
#include "staff/rayon_worker.h"

namespace grocer {

void HireAttendant::Awake() {
  BuyTrigger::Awake();
  SettleHireFlags(*this, worker.Get());
}

void HireAttendant::StartKind() {
  onOpen.Invoke();
  if (!Unlocked()) {
    if (worker) worker->gameObject().SetActive(false);
    return;
  }
  if (buyImage) buyImage->SetActive(false);
  // Set up at once, so the counter finds it at its post with its awake time from the first frame.
  if (worker) worker->Hire();
}

// Both flags are written at once, so the payment's next step finds the zone bought.
void HireAttendant::Buy() {
  SetUnlock(1);
  if (buyImage) buyImage->SetActive(false);
  if (worker) worker->Hire();
}

}  // namespace grocer

using grocer::HireAttendant;
GROCER_COMPONENT(HireAttendant, t) {
  t.Inherit("BuyTrigger");
  t.Field("onOpen", &HireAttendant::onOpen);
  t.Field("worker", &HireAttendant::worker);
}
