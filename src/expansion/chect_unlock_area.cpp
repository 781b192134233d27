#include "expansion/chect_unlock_area.h"

#include "checkout/check_out.h"
#include "expansion/zone_parts.h"
#include "platform/component_type.h"

namespace grocer {

void ChectUnlockArea::StartKind() {
  GameObject* counter = checkOut ? &checkOut->gameObject() : nullptr;
  if (Unlocked()) {
    if (counter) counter->SetActive(true);
    SetNavObstacleEnabled(counter, true);
    if (buyImage) buyImage->SetActive(false);
    // With nothing owed on a priced zone, the base start has just drawn the fill at 1.
    if (filledImage) filledImage->SetFillAmount(0);
    return;
  }
  if (counter) counter->SetActive(false);
  if (buyImage) buyImage->SetActive(true);
  SetNavObstacleEnabled(counter, false);
}

// The counter's obstacle is left as it is until the next start.
void ChectUnlockArea::Buy() {
  SetUnlock(1);
  if (buyImage) buyImage->SetActive(false);
  if (checkOut) checkOut->gameObject().SetActive(true);
}

const GameObject* ChectUnlockArea::SoldObject() const { return checkOut ? &checkOut->gameObject() : nullptr; }

}  // namespace grocer

using grocer::ChectUnlockArea;
GROCER_COMPONENT(ChectUnlockArea, t) {
  t.Inherit("BuyTrigger");
  t.Field("checkOut", &ChectUnlockArea::checkOut);
}
