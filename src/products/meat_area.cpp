/*
 * Runs a counter where an attendant prepares one piece at a time for the first customer in the
 * queue who is not leaving. RayonGetItem queues the caller and, if CanServe agrees, picks a random
 * stocked slot and starts Serve, which takes a copy of the piece through the flight to the block,
 * the timed work and the flight to the customer. The members describing the serving under way are
 * shared with CancelFor, which stops the routine and has PutBack return the piece. Serve leaves
 * the slot's saved key alone until the hand-over.
 */
#include "products/meat_area.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "customers/customer.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/transform_tweens.h"
#include "platform/ui/image.h"
#include "products/automat.h"
#include "staff/rayon_worker.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {

// Falls back to one second without the manager or the upgrade; StationWorkSeconds also turns a
// negative value into 0 and a non-finite one into 1.
float MeatArea::workTime() const {
  float value = 1;
  if (UpgradeManager* upgrades = UpgradeManager::Instance())
    if (auto* speed = upgrades->GetUpgrade<AttendantSpeedUpgrade>()) value = speed->CurrentValue();
  return StationWorkSeconds(value);
}

void MeatArea::Start() {
  Shelves::Start();
  if (!rayonWorker)
    Log::Warning(transform().Path() + ": the butcher counter has no attendant (rayonWorker); it never serves");
}

// A missing attendant counts as asleep, so CanServe refuses everyone.
bool MeatArea::AttendantAwake() const { return rayonWorker && rayonWorker->Serving(); }

// A customer already listed keeps its place and is not added twice, so RayonGetItem can be called
// repeatedly while waiting.
void MeatArea::AddCustomer(Customer& customer) {
  std::erase_if(customers, [](const Ref<Customer>& c) { return !c; });
  if (std::none_of(customers.begin(), customers.end(), [&](const Ref<Customer>& c) { return c.Get() == &customer; }))
    customers.emplace_back(&customer);
}

void MeatArea::RemoveCustomer(Customer& customer) {
  std::erase_if(customers, [&](const Ref<Customer>& c) { return !c || c.Get() == &customer; });
}

// The turn belongs to the first customer not leaving: if the first in line is leaving, the second
// is served and the third refused.
bool MeatArea::CanServe(const Customer& customer) const {
  if (busy_ || IsEmpty() || filling || !AttendantAwake()) return false;
  for (const Ref<Customer>& c : customers)
    if (c && !c->Leaving()) return c.Get() == &customer;
  return false;
}

// On false the customer still stays queued and can ask again. onComp runs only when the piece is
// handed over, not after a cancel or when the customer is gone.
bool MeatArea::RayonGetItem(std::function<void()> onComp, Customer& customer) {
  AddCustomer(customer);
  if (!CanServe(customer)) return false;
  std::vector<Transform*> stocked;
  for (const auto& slot : avaibleItems)
    if (slot) stocked.push_back(slot.Get());
  if (stocked.empty()) return false;
  Transform* slot = stocked[static_cast<size_t>(Random::Range(0, static_cast<int>(stocked.size())))];
  // Set before the routine starts, because a cancel needs servingFor_ to recognise the customer
  // and PutBack needs pieceSlot_ to find the way back.
  busy_ = true;
  servingFor_ = customer;
  pieceSlot_ = slot;
  serving_ = StartRoutine(Serve(Ref<Customer>(customer), Ref<Transform>(*slot), std::move(onComp)));
  return true;
}

void MeatArea::SetBar(float fill) {
  if (fillImage) fillImage->SetFillAmount(fill);
}

// The work layer gets weight 1 only if work is asked for and the attendant is serving at this
// moment, otherwise 0.
void MeatArea::SetWorkPose(bool working) {
  if (!rayonWorker || !rayonWorker->myAnimator) return;
  Animator& animator = *rayonWorker->myAnimator;
  animator.SetTrigger(working ? "work" : "idle");
  animator.SetLayerWeight(RayonWorker::kWorkLayer, working && rayonWorker->Serving() ? 1.0f : 0.0f);
}

Routine MeatArea::Serve(Ref<Customer> customer, Ref<Transform> slot, std::function<void()> onComp) {
  // The copy flies; the display slot is emptied at once (the customer reserved the piece when it
  // chose the counter, so the reservable count stays as it is).
  GameObject* copy = Instantiate(slot->gameObject(), nullptr);
  if (copy) {
    copy->transform().SetPosition(slot->position());
    // The copy has no parent, so the slot's world scale becomes its local scale and its size does
    // not jump.
    copy->transform().SetLocalScale(slot->lossyScale());
    copy->SetActive(true);
    piece_ = copy;
  }
  SetBar(0);
  // Off the display but still saved as there: a piece in the attendant's hands when the game
  // stops is back on the display next time, since nobody was handed it.
  if (IsStocked(slot.Get())) ++flow.taken;
  std::erase_if(avaibleItems, [&](const Ref<Transform>& r) { return !r || r == slot; });
  // PutBack later takes a hidden slot as still free for the returning piece.
  slot->gameObject().SetActive(false);
  const glm::vec3 workSpot = (targetMeatPos ? targetMeatPos->position() : transform().position()) + glm::vec3(0, 0.1f, 0);
  if (piece_) Tweens::Jump(piece_->transform(), workSpot, kJumpHeight, 1, kToWorkSeconds);
  co_await Wait::Seconds(kToWorkSeconds);
  // The work counts only while the attendant is awake; asleep, the piece waits on the block.
  const float seconds = workTime();
  // Both clocks advance only on awake frames: with 2 seconds of work and 1.5 done, an attendant
  // who dozes off has 0.5 left on waking. The pose is triggered on the first awake frame and again
  // after each kChopInterval. A work time of 0 skips the loop.
  float done = 0, sinceChop = kChopInterval;
  bool posed = false;
  while (done < seconds) {
    if (AttendantAwake()) {
      if (!posed || sinceChop >= kChopInterval) {
        SetWorkPose(true);
        posed = true;
        sinceChop = 0;
      }
      done += Time::deltaTime;
      sinceChop += Time::deltaTime;
      if (fillImage) fillImage->SetFillAmount(seconds > 0 ? std::min(done / seconds, 1.0f) : 1.0f);
    }
    co_await Wait::NextFrame();
  }
  SetWorkPose(false);
  // The customer may have been destroyed during the waits; PutBack then also ends the serving.
  if (!customer) {
    PutBack();
    co_return;
  }
  // Taken once as the flight starts, so the piece does not follow a customer who moves on.
  const glm::vec3 to = customer->transform().position() + glm::vec3(0, 1, 0);
  if (piece_) {
    Tweens::Scale(piece_->transform(), kHandedScale, kToCustomerSeconds);
    Tweens::Jump(piece_->transform(), to, kJumpHeight, 1, kToCustomerSeconds);
  }
  co_await Wait::Seconds(kToCustomerSeconds);
  // The hand-over: the piece is the customer's only now, and its slot is saved empty (unless a
  // refill has stocked the slot again meanwhile).
  if (slot && !IsStocked(slot.Get())) PlayerPrefs::SetInt(SlotKey(*slot), 0);
  SetBar(0);
  if (piece_) {
    // The flight is ended before the object it moves is destroyed.
    Tweens::Complete(piece_->transform());
    Engine::Instance().scene().Destroy(*piece_);
  }
  piece_ = nullptr;
  ++served_;
  // The counter is freed before the callback, so onComp can ask for the next piece without being
  // refused as busy.
  EndServing();
  if (onComp) onComp();
}

// Leaves piece_ alone; both callers have already destroyed the copy and cleared it.
void MeatArea::EndServing() {
  busy_ = false;
  servingFor_ = nullptr;
  pieceSlot_ = nullptr;
}

// True means no piece was lost: either none was being prepared for this customer, or it found a
// slot. The routine must stop first, or it would go on to a hand-over after the piece was put
// back.
bool MeatArea::CancelFor(Customer& customer) {
  RemoveCustomer(customer);
  if (!busy_ || servingFor_.Get() != &customer) return true;
  StopRoutine(serving_);
  return PutBack();
}

bool MeatArea::PutBack() {
  SetBar(0);
  SetWorkPose(false);
  if (piece_) Engine::Instance().scene().Destroy(*piece_);
  piece_ = nullptr;
  // Back where it came from, or into any slot a refill left empty.
  Transform* back = pieceSlot_ && !pieceSlot_->gameObject().activeSelf() ? pieceSlot_.Get() : nullptr;
  // Reached when a refill has shown the original slot again. If every other slot is stocked too,
  // the piece is counted as lost and the result is false.
  if (!back) {
    std::vector<Transform*> empty = EmptySlots();
    if (!empty.empty()) back = empty.front();
  }
  // Clears pieceSlot_, so it has to come after the search for a slot.
  EndServing();
  if (!back) {
    ++piecesLost;
    return false;
  }
  back->gameObject().SetActive(true);
  AddItem(back);
  ++piecesReturned;
  return true;
}

// The waiting figure is the raw list size, so customers leaving or gone but not yet erased are
// included.
void MeatArea::Describe(nlohmann::json& out) const {
  Shelves::Describe(out);
  out["counter"] = {{"busy", busy_}, {"served", served_}, {"waiting", customers.size()}, {"attendantAwake", AttendantAwake()}};
}

}  // namespace grocer

using grocer::MeatArea;
GROCER_COMPONENT(MeatArea, t) {
  t.Inherit("Shelves");
  t.Field("orderTransforms", &MeatArea::orderTransforms);
  t.Field("targetMeatPos", &MeatArea::targetMeatPos);
  t.Field("rayonWorker", &MeatArea::rayonWorker);
  t.Field("fillImage", &MeatArea::fillImage);
}
