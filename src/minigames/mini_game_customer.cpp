#include "minigames/mini_game_customer.h"

#include <nlohmann/json.hpp>

#include "minigames/cash_register_control.h"
#include "minigames/outline.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/transform_tweens.h"

namespace grocer {

CashRegisterControl* MiniGameCustomer::Controller() const {
  return gameObject().GetComponentInParent<CashRegisterControl>(true);
}

void MiniGameCustomer::Trigger(const char* name) {
  if (!myCustomer) return;
  if (auto* animator = myCustomer->gameObject().GetComponent<Animator>()) animator->SetTrigger(name);
}

void MiniGameCustomer::OnEnable() {
  // Cleared on each enable, so a customer switched on again can arrive and leave once more.
  atCounter_ = leaving_ = false;
  StartRoutine(Arrive());
}

Routine MiniGameCustomer::Arrive() {
  if (!myCustomer) co_return;
  // The walk ends at local zero, so the figure's offset in the scene decides where it comes from.
  Tween walk = Tweens::LocalMove(*myCustomer, glm::vec3(0), walkTime).SetEase(Ease::Linear).SetRealTime();
  co_await Wait::For(walk);
  Tween turn = Tweens::LocalRotate(*myCustomer, glm::vec3(0, -90, 0), kTurnSeconds).SetRelative().SetRealTime();
  co_await Wait::For(turn);
  Trigger("talk");
  co_await Wait::Realtime(0.25f);
  std::vector<Outline*> outlines = GetComponentsInChildren<Outline>(true);
  for (Outline* outline : outlines) outline->SetEnabled(true);
  atCounter_ = true;
  CashRegisterControl* controller = Controller();
  if (!controller) co_return;
  // Counted before the test: with kHintedCustomers at 2, arrivals one and two get the hand and the
  // third does not.
  ++controller->visualSupport;
  if (controller->visualSupport <= kHintedCustomers && !outlines.empty())
    controller->ShowHandAt(outlines.front()->transform().position());
}

void MiniGameCustomer::WalkAway() {
  if (leaving_) return;  // paid once, leaves once
  leaving_ = true;
  atCounter_ = false;
  StartRoutine(Leave());
}

Routine MiniGameCustomer::Leave() {
  if (myCustomer) {
    // The relative 90 degrees undo the turn made on arrival.
    Tween turn = Tweens::LocalRotate(*myCustomer, glm::vec3(0, 90, 0), kTurnSeconds).SetRelative().SetRealTime();
    co_await Wait::For(turn);
    Trigger("walk");
    Tween walk = Tweens::LocalMoveZ(*myCustomer, kLeaveDepth, walkTime).SetEase(Ease::Linear).SetRealTime();
    co_await Wait::For(walk);
  }
  // Runs even without a figure, so such a customer does not hold up the queue once WalkAway is
  // called.
  if (CashRegisterControl* controller = Controller()) controller->NextCustomer();
  gameObject().SetActive(false);
}

// What the player sees of the customer: whether it pays cash or by card, and whether it stands at
// the counter holding its money or card out.
void MiniGameCustomer::Describe(nlohmann::json& out) const {
  out["tillCustomer"] = {{"cash", cash}, {"atCounter", atCounter_}, {"leaving", leaving_}};
}

}  // namespace grocer

using grocer::MiniGameCustomer;
GROCER_COMPONENT(MiniGameCustomer, t) {
  t.Field("cash", &MiniGameCustomer::cash);
  t.Field("payItem", &MiniGameCustomer::payItem);
  t.Field("checkOutPoint", &MiniGameCustomer::checkOutPoint);
  t.Field("myCustomer", &MiniGameCustomer::myCustomer);
  t.Field("walkTime", &MiniGameCustomer::walkTime);
  t.Required("myCustomer");
  t.Required("payItem");
  t.Method("WalkAway", &MiniGameCustomer::WalkAway);
}
