/*
 * Drives the till mini-game from entry to the last customer. Entering opens the normal view and
 * shows the current customer a second later; SetCashMiniGame and SetPosMiniGame switch the view
 * and start their part, while Update turns taps into button calls. CashComplate returns to the
 * normal view and sends the customer off, and NextCustomer brings on the following one or leaves
 * the game. currenCutomer is the shared state that says whose turn it is.
 */
#include "minigames/cash_register_control.h"

#include <nlohmann/json.hpp>

#include "checkout/check_out.h"
#include "minigames/cash_control.h"
#include "minigames/cash_minigame_hand.h"
#include "minigames/mini_game_customer.h"
#include "minigames/pos_machine.h"
#include "minigames/cash.h"
#include "minigames/cash_button.h"
#include "minigames/pos_button.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/physics/collider.h"

namespace grocer {

void CashRegisterControl::EnterMinigame(float /*delay*/) {
  // A second call while the game is open does nothing, so the delayed step below is not queued
  // twice.
  if (InMinigame()) return;
  Minigame::EnterMinigame(0);
  OpenCam(_normalCam.Get());
  ShowLabels(false);
  Tweens::DelayedCall(1, [this] {
    // The player may have left within that second; going on would switch the checkout zone off
    // after ExitMiniGame had switched it on.
    if (!InMinigame()) return;
    SetCheckOutZone(false);
    if (MiniGameCustomer* customer = CurrentCustomer()) customer->gameObject().SetActive(true);
  }, true).SetLink(*this);
}

void CashRegisterControl::ExitMiniGame(float /*delay*/) {
  if (!InMinigame()) return;
  Minigame::ExitMiniGame(0);
  SetCheckOutZone(true);
  // Whichever view is live lets go, so the store's camera takes over again.
  for (GameObject* cam : {_normalCam.Get(), _posCam.Get(), _cashCam.Get()})
    if (cam) cam->SetActive(false);
  DisableHand();
  tap_.Cancel();
}

void CashRegisterControl::SetCheckOutZone(bool on) {
  if (!checkOut) return;
  if (auto* zone = checkOut->GetComponent<Collider>()) zone->SetEnabled(on);
}

void CashRegisterControl::Update() {
  if (!AcceptsTaps()) {
    // Drops a press in progress, so it is not carried over to the moment taps are accepted again.
    tap_.Cancel();
    return;
  }
  Collider* tapped = tap_.Update(kRayLength, _layer);
  if (!tapped) return;
  // A collider holding both kinds of button counts as a CashButton, and one holding neither is
  // ignored.
  if (auto* button = tapped->GetComponent<CashButton>()) {
    button->Tap();
  } else if (auto* pos = tapped->GetComponent<PosButton>()) {
    pos->Tap();
  }
}

void CashRegisterControl::OpenCam(GameObject* cam) {
  // All three views go off before one goes on, so at most one is active; a null cam leaves none.
  for (GameObject* view : {_normalCam.Get(), _posCam.Get(), _cashCam.Get()})
    if (view) view->SetActive(false);
  ShowLabels(false);
  if (cam) cam->SetActive(true);
}

void CashRegisterControl::SetNormal() { OpenCam(_normalCam.Get()); }

MiniGameCustomer* CashRegisterControl::CurrentCustomer() const {
  // With three customers the indices 0 to 2 are valid and 3 gives null, which NextCustomer takes
  // as the end of the queue.
  if (currenCutomer < 0 || currenCutomer >= static_cast<int>(miniGameCustomers.size())) return nullptr;
  return miniGameCustomers[currenCutomer].Get();
}

void CashRegisterControl::SetCashMiniGame(int money) {
  Tweens::DelayedCall(1, [this] {
    // The hint appears only at visualSupport 2, and the state is tested when the second is over,
    // not when the call is queued.
    if (visualSupport == 2 && caseTransform && InMinigame()) ShowHandAt(caseTransform->position());
  }, true).SetLink(*this);
  OpenCam(_cashCam.Get());
  if (_cashControl) _cashControl->SetCash(money);
  // Must follow OpenCam, which hides the labels on every change of view.
  ShowLabels(true);
}

void CashRegisterControl::SetPosMiniGame() {
  OpenCam(_posCam.Get());
  if (_posMachine) _posMachine->SetPos();
}

void CashRegisterControl::GetCash() {
  MiniGameCustomer* customer = CurrentCustomer();
  if (!customer) return;
  // Either part may be absent: the customer's animator gets its Idle trigger and the offered item
  // is hidden independently of each other.
  if (customer->myCustomer)
    if (auto* animator = customer->myCustomer->gameObject().GetComponent<Animator>()) animator->SetTrigger("Idle");
  if (customer->payItem) customer->payItem->SetActive(false);
}

void CashRegisterControl::DisableHand() {
  if (hand) hand->SetActive(false);
}

void CashRegisterControl::ShowHandAt(const glm::vec3& world) {
  if (!hand) return;
  hand->SetActive(true);
  // SetScreenPoint places the picture at once, so the hand does not wait at its former spot.
  if (auto* picture = hand->GetComponent<CashMinigameHand>()) picture->SetScreenPoint(world, kHandDrop);
}

void CashRegisterControl::CashComplate() {
  ShowLabels(false);
  OpenCam(_normalCam.Get());
  DisableHand();
  // The current customer only starts to leave here; the index stays the same until NextCustomer
  // raises it.
  if (MiniGameCustomer* customer = CurrentCustomer()) customer->WalkAway();
}

void CashRegisterControl::NextCustomer() {
  // Raised before the lookup, so CurrentCustomer already means the following customer; after the
  // last one it is null and the game closes.
  ++currenCutomer;
  if (MiniGameCustomer* next = CurrentCustomer()) {
    next->gameObject().SetActive(true);
  } else {
    ExitMiniGame(0);
  }
}

void CashRegisterControl::ShowLabels(bool shown) {
  for (GameObject* label : {_priceTextObj.Get(), _changeTextObj.Get(), _currentTextObj.Get()})
    if (label) label->SetActive(shown);
}

void CashRegisterControl::Describe(nlohmann::json& out) const {
  Minigame::Describe(out);
  out["register"] = {{"customer", currenCutomer}, {"visualSupport", visualSupport},
                     {"hand", hand && hand->activeSelf()}};
}

}  // namespace grocer

using grocer::CashRegisterControl;
GROCER_COMPONENT(CashRegisterControl, t) {
  t.Inherit("Minigame");
  t.Field("_normalCam", &CashRegisterControl::_normalCam);
  t.Field("_posCam", &CashRegisterControl::_posCam);
  t.Field("_cashCam", &CashRegisterControl::_cashCam);
  t.Field("_posMachine", &CashRegisterControl::_posMachine);
  t.Field("_cashControl", &CashRegisterControl::_cashControl);
  t.Field("_priceTextObj", &CashRegisterControl::_priceTextObj);
  t.Field("_changeTextObj", &CashRegisterControl::_changeTextObj);
  t.Field("_currentTextObj", &CashRegisterControl::_currentTextObj);
  t.Field("miniGameCustomers", &CashRegisterControl::miniGameCustomers);
  t.Field("currenCutomer", &CashRegisterControl::currenCutomer);
  t.Field("hand", &CashRegisterControl::hand);
  t.Field("caseTransform", &CashRegisterControl::caseTransform);
  t.Field("checkOut", &CashRegisterControl::checkOut);
  t.Field("_layer", &CashRegisterControl::_layer);
  // The views, both counting parts and the customer list are required, while the hand, the labels,
  // caseTransform and checkOut may be left empty and are tested where they are used.
  t.Required("_normalCam");
  t.Required("_posCam");
  t.Required("_cashCam");
  t.Required("_posMachine");
  t.Required("_cashControl");
  t.Required("miniGameCustomers");
  t.Method("SetNormal", &CashRegisterControl::SetNormal);
  t.Method("SetCashMiniGame", &CashRegisterControl::SetCashMiniGame);
  t.Method("SetPosMiniGame", &CashRegisterControl::SetPosMiniGame);
  t.Method("GetCash", &CashRegisterControl::GetCash);
  t.Method("DisableHand", &CashRegisterControl::DisableHand);
}
