/*
 * Ties the attendant's hire to its sleep cycle. A start that finds the hire flag set and a later
 * hire both lead to one setup, which joins the roster, draws the awake limit and subscribes to the
 * sleep event. The inherited timer raises that event, and waking clears the timer for the next
 * round.
 */
#include "staff/rayon_worker.h"

#include "platform/animator.h"
#include "platform/component_type.h"
#include "staff/workers_manager.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {

void RayonWorker::Start() {
  if (Unlocked()) SetUp();
}

void RayonWorker::Hire() {
  SetUnlock(1);
  gameObject().SetActive(true);
  SetUp();
}

// Once per attendant, whether it starts hired or is hired later in the game.
void RayonWorker::SetUp() {
  // Start and Hire can both get here for one attendant; a second pass would subscribe the handlers
  // again.
  if (setUp_) return;
  setUp_ = true;
  if (WorkersManager* workers = WorkersManager::Instance()) workers->AddRayonWorker(*this);
  OnReached();
  ChangeSleepTime();
  if (UpgradeManager* upgrades = UpgradeManager::Instance())
    if (auto* energy = upgrades->GetUpgrade<AttendantEnergyUpgrade>())
      energy->OnUpgrade.Add(this, &RayonWorker::ChangeSleepTime);
  OnSleep().Add(this, &RayonWorker::Sleep);
}

void RayonWorker::ChangeSleepTime() {
  float energy = kFallbackEnergy;
  if (UpgradeManager* upgrades = UpgradeManager::Instance())
    if (auto* upgrade = upgrades->GetUpgrade<AttendantEnergyUpgrade>()) energy = upgrade->CurrentValue();
  DrawSleepTime(energy);
}

bool RayonWorker::Serving() const { return isActiveAndEnabled() && Unlocked() && !sleep; }

void RayonWorker::Sleep() {
  if (myAnimator) {
    myAnimator->SetTrigger("sleep");
    myAnimator->SetLayerWeight(kWorkLayer, 0);
  }
  sleep = true;
  ShowSleeping(true);
}

void RayonWorker::WakeUpKind() {
  if (myAnimator) myAnimator->SetTrigger("wakeUp");
  // The limit is not redrawn on waking, so without this reset the next timer step would find it
  // still passed.
  currentSleep = 0;
  sleep = false;
  ShowSleeping(false);
}

}  // namespace grocer

using grocer::RayonWorker;
GROCER_COMPONENT(RayonWorker, t) { t.Inherit("Worker"); }
