#include "staff/cashier.h"

#include <nlohmann/json.hpp>

#include "checkout/check_out.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/transform_tweens.h"
#include "staff/workers_manager.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {

void Cashier::Awake() {
  Worker::Awake();
  ChangeSleepTime();
  if (UpgradeManager* upgrades = UpgradeManager::Instance())
    if (auto* energy = upgrades->GetUpgrade<CashierEnergyUpgrade>()) energy->OnUpgrade.Add(this, &Cashier::ChangeSleepTime);
  OnSleep().Add(this, &Cashier::Sleep);
}

// On a restart the till has already put a hired cashier at its post; one hired just now is on
// its way there.
void Cashier::Start() {
  if (!Unlocked()) return;
  if (WorkersManager* workers = WorkersManager::Instance()) workers->AddCashier(*this);
  if (!walking_) OnReached();
}

void Cashier::Update() {
  AwakeStep();
  if (!walking_ || !agent || !agent->enabled() || !agent->isOnNavMesh()) return;
  // An agent put down this frame may not take a destination yet: asked again until it does, and
  // only a path it took can end at the post.
  if (!sent_ && checkOut && checkOut->workerTargetTransform)
    sent_ = agent->SetDestination(checkOut->workerTargetTransform->position());
  if (sent_ && !agent->pathPending() && agent->remainingDistance() <= kPostReach) OnReached();
}

void Cashier::ChangeSleepTime() {
  float energy = kFallbackEnergy;
  if (UpgradeManager* upgrades = UpgradeManager::Instance())
    if (auto* upgrade = upgrades->GetUpgrade<CashierEnergyUpgrade>()) energy = upgrade->CurrentValue();
  DrawSleepTime(energy);
}

void Cashier::GoToPost() {
  if (!checkOut || !checkOut->workerTargetTransform) return;
  atPost_ = false;
  walking_ = true;
  if (agent) agent->SetEnabled(true);
  targetPos = checkOut->workerTargetTransform->position();
  sent_ = agent && agent->SetDestination(targetPos);
  if (myAnimator) myAnimator->SetTrigger("running");
}

void Cashier::OnReached() {
  Worker::OnReached();
  walking_ = false;
  atPost_ = true;
  if (checkOut && checkOut->workerTargetTransform)
    Tweens::Rotate(transform(), checkOut->workerTargetTransform->rotation(), kTurnSeconds);
  // It stays put from now on.
  if (agent) agent->SetEnabled(false);
  if (!sleep && checkOut) checkOut->playerIn = true;
}

void Cashier::Sleep() {
  // The scan under way ends, as when the shopkeeper steps off the till: the customer starts
  // afresh once the cashier is awake again.
  if (checkOut && atPost_) checkOut->StopServing();
  if (myAnimator) {
    myAnimator->SetTrigger("sleep");
    myAnimator->SetLayerWeight(kServingLayer, 0);
  }
  sleep = true;
  ShowSleeping(true);
}

void Cashier::WakeUpKind() {
  // A cashier woken on its way to the post serves once it gets there.
  if (checkOut && atPost_) {
    checkOut->RestartServing();
    checkOut->playerIn = true;
  }
  if (myAnimator) myAnimator->SetTrigger("wakeUp");
  currentSleep = 0;
  sleep = false;
  ShowSleeping(false);
}

void Cashier::Describe(nlohmann::json& out) const {
  Worker::Describe(out);
  out["worker"]["atPost"] = atPost_;
}

}  // namespace grocer

using grocer::Cashier;
GROCER_COMPONENT(Cashier, t) {
  t.Inherit("Worker");
  t.Field("checkOut", &Cashier::checkOut);
}
