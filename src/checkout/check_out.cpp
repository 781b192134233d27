#include "checkout/check_out.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "checkout/check_out_manager.h"
#include "checkout/checkout_choice.h"
#include "checkout/money_area.h"
#include "customers/customer.h"
#include "customers/popularity_control.h"
#include "minigames/minigame.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/haptics.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/transform_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "player/player_trigger.h"
#include "products/shelves.h"
#include "staff/cashier.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {

namespace {
constexpr int kServingLayer = 1;  ///< the animator layer of the serving pose
}

void CheckOut::Start() {
  if (CheckOutManager* manager = CheckOutManager::Instance()) manager->Register(*this);
  if (fillImage) fillImage->SetFillAmount(0);
  SetDisplay(0);
  // A hired cashier stands at its post from the start.
  if (CashierHired()) {
    GameObject& worker = cashier->gameObject();
    if (workerTargetTransform) {
      worker.transform().SetPosition(workerTargetTransform->position());
      worker.transform().SetRotation(workerTargetTransform->rotation());
    }
    worker.SetActive(true);
  }
}

bool CheckOut::CashierHired() const { return cashier && cashier->Unlocked(); }
// Hired and awake differ: a sleeping cashier still blocks the player's trigger handlers through
// CashierHired, but ServingAnimator no longer picks it.
bool CheckOut::CashierAwake() const { return CashierHired() && !cashier->sleep; }

// Drops the scan but leaves `playerIn` alone, so Update can begin again with the front customer.
// Progress is lost: with 3 of 5 items scanned, the new scan counts all 5.
void CheckOut::RestartServing() {
  StopRoutine(serving_);
  load = false;
}

void CheckOut::StopServing() {
  // Whoever worked the till leaves the serving pose; the shopkeeper serving elsewhere keeps it.
  if (playerIn)
    if (Animator* pose = ServingAnimator()) pose->SetLayerWeight(kServingLayer, 0);
  // Comes after the pose is reset, and `playerIn` is cleared later still, because the pose check
  // above depends on it.
  RestartServing();
  playerIn = false;
  SetDisplay(0);
}

void CheckOut::OnDestroy() {
  if (!CheckOutManager::IsQuitting())
    if (CheckOutManager* manager = CheckOutManager::Instance()) manager->Unregister(*this);
}

// A Ref turns null when its customer is destroyed, but the entry stays and still counts in size()
// and empty() until it is pruned here.
void CheckOut::Prune() {
  std::erase_if(customers, [](const Ref<Customer>& c) { return !c; });
}

void CheckOut::AddCustomer(Customer& customer) {
  if (!InQueue(customer)) customers.emplace_back(customer);
}

bool CheckOut::InQueue(const Customer& customer) const { return IndexOf(customer) >= 0; }

// Compares by identity. The index is the place in line, 0 being served first; -1 means not in the
// queue.
int CheckOut::IndexOf(const Customer& customer) const {
  for (size_t i = 0; i < customers.size(); ++i)
    if (customers[i].Get() == &customer) return static_cast<int>(i);
  return -1;
}

// Tells whether the queue differs in length from its spots, not whether nobody is there: with 4
// spots, 0 or 3 customers give true and 4 give false. Use customers.empty() to ask for an empty
// queue.
bool CheckOut::IsEmpty() const { return customers.size() != orderTransforms.size(); }

void CheckOut::Forget(Customer& customer) {
  std::erase_if(customers, [&](const Ref<Customer>& c) { return c.Get() == &customer; });
}

float CheckOut::FillAmount() const { return fillImage ? fillImage->fillAmount : 0; }

// An awake cashier poses; otherwise the shopkeeper does, even when a sleeping cashier is hired.
// Null when there is no player either.
Animator* CheckOut::ServingAnimator() const {
  if (CashierAwake()) return cashier->myAnimator.Get();
  PlayerTrigger* player = PlayerTrigger::Instance();
  return player ? player->myAnimator.Get() : nullptr;
}

void CheckOut::SetDisplay(float alpha) {
  if (canvasGroup) canvasGroup->SetAlpha(alpha);
}

void CheckOut::ClearBar() {
  // Killed before the bar is zeroed, or the running tween would write its own value over the 0.
  // Clearing `load` then lets Update serve the next customer.
  loadTween.Kill();
  load = false;
  if (fillImage) fillImage->SetFillAmount(0);
}

void CheckOut::RemoveCustomer(Customer& customer) {
  // Only a customer who paid leaves happy: one who gave up in the queue walks out with the goods.
  if (customer.paid)
    if (PopularityControl* popularity = PopularityControl::Instance()) popularity->AddPopularity(kReleasePopularity);
  Forget(customer);
  customer.GoExit();
  if (customer.paid && customer.happyParticular) customer.happyParticular->Play();
  if (customer.angryParticular) customer.angryParticular->Stop();
  Prune();
  if (customers.empty()) {
    ClearBar();
    if (Animator* animator = ServingAnimator()) animator->SetLayerWeight(kServingLayer, 0);
    SetDisplay(0);
  }
}

void CheckOut::Update() {
  if (playerIn && !customers.empty() && !load) serving_ = StartRoutine(Serve());
}

Routine CheckOut::Serve() {
  load = true;
  Prune();
  if (customers.empty()) co_return;
  // Held as a Ref because the customer can be destroyed while the coroutine is suspended; it is
  // tested again after the waits before use.
  Ref<Customer> c = customers.front();
  const int total = c->TotalGetItem;
  int left = total;
  bool completed = false;
  for (;;) {
    if (left <= 0 && !completed) co_return;  // nothing to charge; load stays until the till is left
    if (completed) break;
    Prune();
    if (!playerIn || customers.empty() || !c) {
      // The scan ends with nobody charged; the next customer starts afresh. Left set, the flag
      // would keep the till from serving anyone while the shopkeeper stays at it.
      load = false;
      co_return;
    }
    // Checked before each item, so the count pauses while the customer is still walking up or has
    // moved out of reach of the first spot.
    if (orderTransforms.empty() || !orderTransforms[0] ||
        glm::distance(c->transform().position(), orderTransforms[0]->position()) > kTillReach) {
      co_await Wait::NextFrame();
      continue;
    }
    // The layer weight doubles as the "already started" mark: pose and display are switched on
    // together, and only while the weight is 0.
    if (Animator* animator = ServingAnimator(); animator && animator->GetLayerWeight(kServingLayer) == 0) {
      SetDisplay(1);
      animator->SetLayerWeight(kServingLayer, 1);
    }
    // Read anew for each item, so a speed upgrade bought during a scan applies from the next item.
    // Without the upgrade an item takes 1 second.
    float perItem = 1;
    if (UpgradeManager* upgrades = UpgradeManager::Instance())
      if (auto* speed = upgrades->GetUpgrade<CashierSpeedUpgrade>()) perItem = speed->CurrentValue();
    co_await Wait::Seconds(perItem);
    if (!c) {
      load = false;
      co_return;
    }
    if (!InQueue(*c)) AddCustomer(*c);
    --left;
    float progress = ServeProgress(total, left);
    // Finishes the previous item's fill first, so the new tween starts from a settled value even
    // when items go by faster than the fill animation.
    loadTween.Complete();
    if (fillImage) {
      Ref<Image> bar = fillImage;
      loadTween = Tweens::To([bar] { return bar ? bar->fillAmount : 0.0f; },
                             [bar](float v) {
                               if (bar) bar->SetFillAmount(v);
                             },
                             progress, kFillSeconds)
                      .SetTarget(*fillImage);
    }
    co_await Wait::NextFrame();
    // The next pass leaves the loop on `completed` before it looks at `playerIn` or the queue.
    // With 3 items, `left` goes 2, 1, 0 and the sale follows the third wait.
    if (left == 0) completed = true;
  }
  // The sale. The pulse is for the shopkeeper's own sales.
  if (!CashierHired()) Haptics::Play(HapticPulse::Soft);
  ++sales;
  sellItem.Invoke();
  ClearBar();
  // Listeners of sellItem have just run and may have destroyed the customer; the sale is then
  // counted, but no items or money are.
  if (!c) co_return;
  itemsSold += c->TotalGetItem;
  c->paid = true;
  // Spawned before RemoveCustomer, while the customer has not yet been sent to the exit.
  if (moneyArea) moneyArea->SpawnObject(c->transform(), c->TotalGetItem);
  RemoveCustomer(*c);
}

void CheckOut::PulseMarker(float by) {
  if (!checkOutShadowTransform) return;
  // The scale change is relative, so the earlier pulse must reach its end first. Cutting a +0.2
  // pulse off halfway and then applying -0.2 would leave the marker 0.1 too small.
  markerTween_.Complete();
  markerTween_ = Tweens::Scale(*checkOutShadowTransform, glm::vec3(by), kMarkerSeconds)
                     .SetRelative()
                     .SetEase(Ease::InOutSine);
}

void CheckOut::OnTriggerEnter(Collider& other) {
  PlayerTrigger* player = other.GetComponentInParent<PlayerTrigger>();
  if (!player || CashierHired()) return;
  PulseMarker(+kMarkerPulse);
  // Hands are checked here only on entry: a player who arrives with a crate, basket or mop gets
  // the marker pulse but does not start serving.
  playerIn = !player->holdingCrate && !player->holdingBascet && !player->holdingMop;
}

void CheckOut::OnTriggerExit(Collider& other) {
  PlayerTrigger* player = other.GetComponentInParent<PlayerTrigger>();
  if (!player || CashierHired()) return;
  PulseMarker(-kMarkerPulse);
  // Stepping off ends the scan; left running, it would count on beside the next one when the
  // player steps back on within an item's time.
  StopRoutine(serving_);
  if (player->myAnimator) player->myAnimator->SetLayerWeight(kServingLayer, 0);
  load = false;
  playerIn = false;
  SetDisplay(0);
}

void CheckOut::ActiveMiniGame() {
  // A pending offer counts as well as a played game, so repeated calls during the opening delay
  // schedule it only once.
  if (!checkoutMinigame || checkoutMinigame->Played() || minigameOffer_) return;
  SetDisplay(0);
  if (Transform* parent = checkoutMinigame->transform().parent()) parent->gameObject().SetActive(true);
  checkoutMinigame->gameObject().SetActive(true);
  // The delayed call holds Refs, not raw pointers, because either object may be gone by the time
  // it fires.
  Ref<Minigame> minigame = checkoutMinigame.Get();
  Ref<Shelves> shelf = shelveTutorialClear.Get();
  minigameOffer_ = Tweens::DelayedCall(kMinigameOpenDelay, [minigame, shelf] {
    if (shelf) {
      const std::vector<Ref<Transform>> stocked = shelf->avaibleItems;  // RemoveItem changes the list
      for (const Ref<Transform>& item : stocked)
        if (item) shelf->RemoveItem(item.Get());
      shelf->SetToGettingItemCount(0);
    }
    if (minigame) minigame->EnterMinigame(0);
  }, true).SetLink(*this);
  // Marked at once: a restart before the mini-game ends does not offer it again.
  checkoutMinigame->SetPlayed(true);
}

void CheckOut::Describe(nlohmann::json& out) const {
  // ReadWorld reads `queue` and `cashier` from this block with defaults, so a renamed key would
  // silently read as 0 or false. `cashier` means awake: a sleeping one is reported as false.
  out["checkout"] = {{"queue", customers.size()}, {"playerIn", playerIn}, {"sales", sales}, {"cashier", CashierAwake()}};
}

}  // namespace grocer

using grocer::CheckOut;
GROCER_COMPONENT(CheckOut, t) {
  t.OnTheFloor(grocer::FloorRole::Workplace);  // the till zone, where the server stands
  t.Field("canvasGroup", &CheckOut::canvasGroup);
  t.Field("orderTransforms", &CheckOut::orderTransforms);
  t.Field("moneyArea", &CheckOut::moneyArea);
  t.Field("workerTargetTransform", &CheckOut::workerTargetTransform);
  t.Field("cashier", &CheckOut::cashier);
  t.Field("fillImage", &CheckOut::fillImage);
  t.Field("checkOutShadowTransform", &CheckOut::checkOutShadowTransform);
  t.Field("shelveTutorialClear", &CheckOut::shelveTutorialClear);
  t.Field("checkoutMinigame", &CheckOut::checkoutMinigame);
  t.Method("ActiveMiniGame", &CheckOut::ActiveMiniGame);
}
