/*
 * Opens the motorcycle area when its zone is bought and shows the matching state at each start.
 * Because BuysOnAwake is true, the base registers Buy in Awake, ahead of SetHaveArea.
 */
#include "expansion/motorcycle_unlock_area.h"

#include "expansion/zone_parts.h"
#include "platform/component_type.h"

namespace grocer {

void MotorcycleUnlockArea::StartKind() {
  if (Unlocked()) {
    if (motorcycleArea) motorcycleArea->SetActive(true);
    // Switches off this object's trigger colliders, so a bought zone no longer reacts to being
    // stepped on; its solid colliders are left alone.
    SetTriggerVolume(false);
    if (buyImage) buyImage->SetActive(false);
    if (fillArea) fillArea->SetActive(true);
    return;
  }
  if (buyImage) buyImage->SetActive(true);
  if (fillArea) fillArea->SetActive(false);
  if (motorcycleArea) motorcycleArea->SetActive(false);
}

void MotorcycleUnlockArea::Buy() {
  SetUnlock(1);
  if (buyImage) buyImage->SetActive(false);
  if (fillArea) fillArea->SetActive(true);
  if (motorcycleArea) GrowIn(motorcycleArea->transform(), kGrowSeconds);
  SetTriggerVolume(false);
}

}  // namespace grocer

using grocer::MotorcycleUnlockArea;
GROCER_COMPONENT(MotorcycleUnlockArea, t) {
  t.Inherit("BuyTrigger");
  t.Field("shelveIcon", &MotorcycleUnlockArea::shelveIcon);
  t.Field("fillArea", &MotorcycleUnlockArea::fillArea);
  t.Field("motorcycleArea", &MotorcycleUnlockArea::motorcycleArea);
}
