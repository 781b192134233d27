#include "quests/event_quests.h"

#include "cleaning/mop_area.h"
#include "customers/popularity_control.h"
#include "expansion/buy_trigger.h"
#include "expansion/shelve_unlock_area.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas_group.h"
#include "player/player_movement.h"
#include "products/shelves.h"
#include "products/vehicle_product_manager.h"
#include "staff/worker.h"
#include "ui/store_pause.h"
#include "ui/ui_manager.h"

namespace grocer {

void TakeMopQuest::Subscribe() {
  if (mopArea) Listen(mopArea->takeMop);
}
void TakeMopQuest::Unsubscribe() {
  if (mopArea) StopListening(mopArea->takeMop);
}

void BreakMopQuest::Subscribe() {
  if (mopArea) Listen(mopArea->breakMop);
}
void BreakMopQuest::Unsubscribe() {
  if (mopArea) StopListening(mopArea->breakMop);
}
// True whenever the player holds no mop, even if it was put away before the step began. Without a
// mopArea the goal is never met this way.
bool BreakMopQuest::GoalMet() { return mopArea && !MopArea::PlayerHoldsMop(); }

void UnlockShelfQuest::Subscribe() {
  if (buyTrigger) Listen(buyTrigger->buy);
}
void UnlockShelfQuest::Unsubscribe() {
  if (buyTrigger) StopListening(buyTrigger->buy);
}

// Reads the purchase itself, so a shelf bought before the step began also meets the goal.
bool UnlockShelfQuest::GoalMet() { return buyTrigger && buyTrigger->Unlocked(); }

// The shelf is remembered, so the listener is taken off the shelf it was put on.
void RefillShelf::Subscribe() {
  // The area may have no shelf at this moment; watched_ is then null and no refill is listened
  // for.
  watched_ = shelveUnlockArea ? shelveUnlockArea->currentShelves.Get() : nullptr;
  if (watched_) Listen(watched_->itemAdded);
}
void RefillShelf::Unsubscribe() {
  if (watched_) StopListening(watched_->itemAdded);
  // Cleared so that a second Unsubscribe does nothing.
  watched_ = nullptr;
}

void WaitProductQuest::Subscribe() {
  if (!vehicleProductManager) return;
  // Starts the short tutorial delivery: the vehicle sets off after 1 second and drives for 2. That
  // delay is why listening after this call still comes in time for itemGet.
  vehicleProductManager->ActiveGetting(true);
  Listen(vehicleProductManager->itemGet);
}
void WaitProductQuest::Unsubscribe() {
  if (vehicleProductManager) StopListening(vehicleProductManager->itemGet);
}

void ColliderQuest::OnTriggerEnter(Collider& other) {
  // Looks only at the touching object and not at its parents, so PlayerMovement must sit on the
  // same object as the collider.
  if (other.gameObject().GetComponent<PlayerMovement>()) ReportCompletion();
}

// Its own hold on the HUD: a mini-game or the day's end that also hides or needs it keeps its own.
void LookQuest::ShowHud(bool shown) {
  UIManager* ui = UIManager::Instance();
  StorePause::HideHud(PauseHolder::LookAround, ui ? ui->mainCanvas.Get() : nullptr, !shown);
  hidHud_ = !shown;
}

void LookQuest::Subscribe() {
  ShowHud(false);
  look_ = Tweens::DelayedCall(lookTime, [this] {
    // The HUD comes back before completion is reported, so whatever follows finds it shown, and
    // Unsubscribe has nothing left to restore.
    ShowHud(true);
    ReportCompletion();
  }).SetLink(*this);
}

// A look cut short (a skipped quest) still brings the HUD back.
void LookQuest::Unsubscribe() {
  // Stops the delayed call first, so it cannot report completion for a step that has already
  // ended.
  look_.Kill();
  if (hidHud_) ShowHud(true);
}

void LookQuest::OnDestroy() {
  if (hidHud_) ShowHud(true);
}

// A control set in the scene is kept; otherwise one on the same object is used.
void IncreaseHappy::Start() {
  if (!popularityControl) popularityControl = gameObject().GetComponent<PopularityControl>();
}

void IncreaseHappy::Subscribe() {
  if (popularityControl) popularityControl->changePopulartiy.Add(this, &IncreaseHappy::Changed);
}
void IncreaseHappy::Unsubscribe() {
  if (popularityControl) popularityControl->changePopulartiy.Remove(this, &IncreaseHappy::Changed);
}

// The event is only a cue to read the value: with a target of 50, a change to 49 is passed over
// and a change to 50 completes the step.
void IncreaseHappy::Changed() {
  if (popularityControl && popularityControl->PopularityValue() >= static_cast<float>(targetHappy)) ReportCompletion();
}

bool WakeWorkerQuest::GoalMet() { return worker && !worker->Unlocked(); }

void WakeWorkerQuest::Subscribe() {
  if (!worker) return;
  // Listening starts before the worker falls asleep, so even an immediate wake-up is heard.
  Listen(worker->OnWakeUp());
  worker->FallAsleep();
}
void WakeWorkerQuest::Unsubscribe() {
  if (worker) StopListening(worker->OnWakeUp());
}

}  // namespace grocer

using namespace grocer;
GROCER_COMPONENT(TakeMopQuest, t) {
  t.Inherit("TargetQuest");
  t.Field("mopArea", &TakeMopQuest::mopArea);
}
GROCER_COMPONENT(BreakMopQuest, t) {
  t.Inherit("TargetQuest");
  t.Field("mopArea", &BreakMopQuest::mopArea);
}
GROCER_COMPONENT(UnlockShelfQuest, t) {
  t.Inherit("TargetQuest");
  t.Field("buyTrigger", &UnlockShelfQuest::buyTrigger);
}
GROCER_COMPONENT(RefillShelf, t) {
  t.Inherit("TargetQuest");
  t.Field("shelveUnlockArea", &RefillShelf::shelveUnlockArea);
  t.Field("areaUnlocked", &RefillShelf::areaUnlocked);
}
GROCER_COMPONENT(WaitProductQuest, t) {
  t.Inherit("TargetQuest");
  t.Field("vehicleProductManager", &WaitProductQuest::vehicleProductManager);
}
// Registers no fields, since the step is completed by its trigger callback and needs no target
// object.
GROCER_COMPONENT(ColliderQuest, t) { t.Inherit("TargetQuest"); }
GROCER_COMPONENT(LookQuest, t) {
  t.Inherit("TargetQuest");
  t.Field("lookTime", &LookQuest::lookTime);
  t.Method("AddCount", &LookQuest::AddCount);
}
GROCER_COMPONENT(IncreaseHappy, t) {
  t.Inherit("TargetQuest");
  t.Field("targetHappy", &IncreaseHappy::targetHappy);
  t.Field("popularityControl", &IncreaseHappy::popularityControl);
}
GROCER_COMPONENT(WakeWorkerQuest, t) {
  t.Inherit("TargetQuest");
  t.Field("worker", &WakeWorkerQuest::worker);
}
