/*
 * Runs a card payment as one cycle: CardDebt sets the amount, CardMove slides the tapped card in
 * and hands over to the keypad, the typing methods edit the display, and EnterButton compares it
 * with the amount due. A match sends the card back through CardFinishMove, which ends by making
 * the customer walk away. The display text itself is the typed amount, with no separate number
 * kept. paying_ holds from the card's tap until the right amount is entered.
 */
#include "minigames/pos_machine.h"

#include <nlohmann/json.hpp>

#include "minigames/cash_register_control.h"
#include "minigames/mini_game_customer.h"
#include "minigames/till_amounts.h"
#include "minigames/pos_button.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/physics/collider.h"
#include "platform/transform_tweens.h"
#include "platform/ui/text.h"

namespace grocer {

CashRegisterControl* PosMachine::Register() const {
  return gameObject().GetComponentInParent<CashRegisterControl>(true);
}

std::string PosMachine::Display() const { return _posText ? _posText->text : "0"; }

void PosMachine::SetDisplay(const std::string& text) {
  if (_posText) _posText->SetText(text);
}

void PosMachine::Awake() {
  // Must be read before EnterButton first scales the label to zero, or there would be no size to
  // grow back to.
  if (_completeText) completeScale_ = _completeText->localScale();
}

void PosMachine::CardDebt(int count) {
  needMoney_ = count;
  if (_priceText) _priceText->SetText(std::to_string(count));
}

void PosMachine::CardMove() {
  PosButton* card = PosButton::Tapping();
  // Tapping() is null outside a button's event, and paying_ turns away a second card while one is
  // being paid with.
  if (!card || paying_) return;
  paying_ = true;
  _currentCard = &card->transform();
  if (auto* collider = card->GetComponent<Collider>()) collider->SetEnabled(false);
  // Keeps the world pose, so the slide starts where the card lies although its targets are local
  // to the terminal.
  card->transform().SetParent(&transform(), true);
  CashRegisterControl* reg = Register();
  if (reg)
    if (MiniGameCustomer* customer = reg->CurrentCustomer(); customer && customer->myCustomer)
      if (auto* animator = customer->myCustomer->gameObject().GetComponent<Animator>()) animator->SetTrigger("Idle");
  // Append queues a step and Join runs it beside the previous one: 0.3 s to the front of the slot
  // while turning for 0.2 s, then 0.4 s into it, 0.7 s in all.
  Sequence in = Tweens::CreateSequence();
  in.Append(Tweens::LocalMove(card->transform(), _cardFirstPos, 0.3f).SetEase(Ease::OutSine));
  in.Join(Tweens::LocalRotate(card->transform(), _cardRot, 0.2f).SetEase(Ease::Linear));
  in.Append(Tweens::LocalMove(card->transform(), _cardFinalPos, 0.4f).SetEase(Ease::InSine));
  in.SetRealTime().SetLink(*this);
  in.OnComplete([this] {
    SetDisplay("0");
    if (_posText) _posText->gameObject().SetActive(true);
    CashRegisterControl* reg = Register();
    // In the guided run one more second passes before the keypad is narrowed to the first key and
    // the hand points at it.
    if (reg && reg->visualSupport == 1)
      Tweens::DelayedCall(1, [this] {
        OnlyKey(firstButton.Get());
        if (CashRegisterControl* r = Register(); r && firstButton) r->ShowHandAt(firstButton->position());
      }, true).SetLink(*this);
    if (reg) reg->SetPosMiniGame();
  });
}

void PosMachine::SetPos() {
  if (_posText) _posText->gameObject().SetActive(true);
  if (_completeText) _completeText->gameObject().SetActive(false);
}

// Works through the keys' colliders. With null the condition holds for each key, so the entire
// keypad opens; an unset firstButton or enterButton has the same effect.
void PosMachine::OnlyKey(Transform* key) {
  for (const auto& button : Buttons)
    if (button)
      if (auto* collider = button->gameObject().GetComponent<Collider>()) collider->SetEnabled(!key || button.Get() == key);
}

void PosMachine::WriteText(int number) { SetDisplay(TypeDigit(Display(), number)); }

void PosMachine::RemoveChar() { SetDisplay(RemoveLastDigit(Display())); }

void PosMachine::DeleteAll() { SetDisplay("0"); }

int PosMachine::TakeMoney() const { return TypedAmount(Display()); }

// True while there is room for one more character; the lone "0" of an empty display counts as one.
bool PosMachine::CheckTextCount() const { return Display().size() < kKeypadMaxDigits; }

void PosMachine::ButtonAnim() {
  PosButton* key = PosButton::Tapping();
  if (!key) return;
  // Finishes a dip still running, because the next one is relative: started halfway, it would
  // bring the key back to the halfway point. Two yoyo loops of 0.05 s move it by 0.005 and back in
  // 0.1 s.
  Tweens::Complete(key->transform());
  Tweens::MoveZ(key->transform(), 0.005f, 0.05f).SetRelative().SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).SetRealTime();
}

void PosMachine::EnterButton() {
  if (!paying_) return;  // no card in: Enter does nothing
  // With 21 due and 12 typed, the terminal shakes and the display returns to "0", but paying_ and
  // needMoney_ stay, so the player can type again.
  if (TakeMoney() != needMoney_) {
    ShakePos();
    return;
  }
  // Cleared before the card slides out, so another Enter during the animation is ignored.
  paying_ = false;
  if (_posText) _posText->gameObject().SetActive(false);
  if (_completeText) {
    Transform& label = *_completeText;
    label.gameObject().SetActive(true);
    label.SetLocalScale(glm::vec3(0));
    Tweens::Scale(label, completeScale_, 0.3f).SetEase(Ease::Linear).SetRealTime();
    // Game time, as the store's own success labels: it shrinks once the store runs again.
    Tweens::Scale(label, 0, 0.4f).SetDelay(kSuccessShownSeconds + 0.3f);
  }
  if (_priceText) _priceText->SetText("");
  CardFinishMove();
  if (CashRegisterControl* reg = Register()) reg->SetNormal();
}

void PosMachine::ShakePos() {
  Tweens::ShakePosition(transform(), 0.5f, 0.01f, 50, 90, true).SetRealTime();
  SetDisplay("0");
}

void PosMachine::PressEnterButton() {
  CashRegisterControl* reg = Register();
  // Guided run only: the open key and the hand move on to Enter together. The typed amount is not
  // looked at here.
  if (!reg || reg->visualSupport != 1) return;
  OnlyKey(enterButton.Get());
  if (enterButton) reg->ShowHandAt(enterButton->position());
}

void PosMachine::DisableHand() {
  if (CashRegisterControl* reg = Register()) reg->DisableHand();
  // Runs even without a register, so the keypad cannot stay narrowed to one key.
  OnlyKey(nullptr);
}

void PosMachine::CardFinishMove() {
  if (!_currentCard) return;
  // The callback holds its own reference and tests it, since the card may be gone when the
  // sequence ends.
  Ref<Transform> card = _currentCard;
  Sequence out = Tweens::CreateSequence();
  // CardMove's two stops in reverse order: the in-slot pose first, then the point in front of the
  // slot.
  out.Append(Tweens::LocalMove(*card, _cardFinalPos, 0.4f).SetEase(Ease::InSine));
  out.Join(Tweens::LocalRotate(*card, _cardRot, 0.2f).SetEase(Ease::Linear));
  out.Append(Tweens::LocalMove(*card, _cardFirstPos, 0.3f).SetEase(Ease::OutSine));
  out.SetRealTime().SetLink(*this);
  out.OnComplete([this, card] {
    SetDisplay("0");
    if (_completeText) _completeText->gameObject().SetActive(false);
    if (_posText) _posText->gameObject().SetActive(true);
    if (card) {
      PosButton* button = card->gameObject().GetComponent<PosButton>();
      if (button) {
        // The old parent comes back first with the world pose kept; the tweens then glide to the
        // world position and rotation that PosButton::Tap saved before the card was moved.
        card->SetParent(button->parent.Get(), true);
        Tweens::Move(*card, button->savePos, 0.4f).SetRealTime();
        Tweens::Rotate(*card, button->rot, 0.4f).SetRealTime();
      }
    }
    // Without a card reference, a further CardFinishMove returns at once.
    _currentCard.Reset();
    // The customer is sent off as the card's 0.4 s flight home begins, not when it ends.
    if (CashRegisterControl* reg = Register())
      if (MiniGameCustomer* customer = reg->CurrentCustomer()) customer->WalkAway();
  });
}

void PosMachine::Describe(nlohmann::json& out) const {
  out["terminal"] = {{"display", Display()}, {"due", needMoney_}, {"cardIn", paying_}};
}

}  // namespace grocer

using grocer::PosMachine;
// Only the display and the key list are required; the other references are tested for null where
// they are used.
GROCER_COMPONENT(PosMachine, t) {
  t.Field("_posText", &PosMachine::_posText);
  t.Field("_priceText", &PosMachine::_priceText);
  t.Field("_completeText", &PosMachine::_completeText);
  t.Field("firstButton", &PosMachine::firstButton);
  t.Field("enterButton", &PosMachine::enterButton);
  t.Field("Buttons", &PosMachine::Buttons);
  t.Field("_cardFirstPos", &PosMachine::_cardFirstPos);
  t.Field("_cardFinalPos", &PosMachine::_cardFinalPos);
  t.Field("_cardRot", &PosMachine::_cardRot);
  t.Required("_posText");
  t.Required("Buttons");
  t.Method("CardDebt", &PosMachine::CardDebt);
  t.Method("CardMove", &PosMachine::CardMove);
  t.Method("SetPos", &PosMachine::SetPos);
  t.Method("WriteText", &PosMachine::WriteText);
  t.Method("RemoveChar", &PosMachine::RemoveChar);
  t.Method("DeleteAll", &PosMachine::DeleteAll);
  t.Method("EnterButton", &PosMachine::EnterButton);
  t.Method("ButtonAnim", &PosMachine::ButtonAnim);
  t.Method("ShakePos", &PosMachine::ShakePos);
  t.Method("PressEnterButton", &PosMachine::PressEnterButton);
  t.Method("DisableHand", &PosMachine::DisableHand);
}
