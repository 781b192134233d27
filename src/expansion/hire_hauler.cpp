/*
 * Puts a hauler into the store when its zone is bought, and restores it at start if it was hired
 * before. Awake settles the saved hire flags first, so StartKind can rely on Unlocked.
 */
#include "expansion/hire_hauler.h"

#include "core/saved_keys.h"
#include "expansion/hire_zone.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/player_prefs.h"
#include "staff/hauler.h"
#include "staff/workers_manager.h"

namespace grocer {

void HireHauler::Awake() {
  BuyTrigger::Awake();
  SettleHireFlags(*this, hauler.Get());
}

void HireHauler::StartKind() {
  // Raised before the checks below, so listeners hear it even when the zone is unbought or has no
  // hauler.
  onOpen.Invoke();
  if (!hauler) return;
  if (!Unlocked()) {
    // Not yet hired, it is not in the store.
    hauler->gameObject().SetActive(false);
    return;
  }
  if (buyImage) buyImage->SetActive(false);
  // Local zero is the zone's own position, the hauler being its child.
  hauler->transform().SetLocalPosition(glm::vec3(0));
  if (WorkersManager* workers = WorkersManager::Instance()) workers->AddHauler(*hauler);
  hauler->gameObject().SetActive(true);
}

void HireHauler::Buy() {
  PlayerPrefs::SetInt(SavedKeys::ContentUnlockHauler, 1);
  SetUnlock(1);
  if (buyImage) buyImage->SetActive(false);
  if (!hauler) return;
  WorkersManager* workers = WorkersManager::Instance();
  // Placed before it is activated, so it does not appear at home first.
  if (workers && workers->spawnPoint) hauler->transform().SetPosition(workers->spawnPoint->position());
  if (workers) workers->AddHauler(*hauler);
  hauler->SetUnlock(1);
  hauler->gameObject().SetActive(true);
  if (hauler->myAnimator) hauler->myAnimator->SetTrigger("running");
}

}  // namespace grocer

using grocer::HireHauler;
GROCER_COMPONENT(HireHauler, t) {
  t.Inherit("BuyTrigger");
  t.Field("onOpen", &HireHauler::onOpen);
  t.Field("hauler", &HireHauler::hauler);
}
