// PosMachine: the card terminal beside the till. A card customer's card is tapped and slides into
// the terminal, the view turns to its keypad, and the player types the amount due and presses
// Enter: a wrong amount shakes the terminal and clears the display; the right one shows the
// success label, the card comes back out to the customer and the customer leaves. For the first
// customer the keypad lets only the key the tutorial hand points at be pressed.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/component.h"

namespace grocer {

class CashRegisterControl;
class Text;

class PosMachine : public Component {
 public:
  static constexpr float kSuccessShownSeconds = 1.5f;

  Ref<Text> _posText;                 ///< the typed amount; "0" when empty
  Ref<Text> _priceText;               ///< the amount due
  Ref<Transform> _completeText;       ///< the success label
  Ref<Transform> firstButton;         ///< the key the tutorial lets the player press first
  Ref<Transform> enterButton;
  std::vector<Ref<Transform>> Buttons;  ///< every key (each with a collider)
  Ref<Transform> _currentCard;        ///< the card in the terminal
  glm::vec3 _cardFirstPos{0.022f, 0.135f, 0.991f};      ///< local: in front of the slot
  glm::vec3 _cardFinalPos{-0.0224f, 0.2323f, 0.6166f};  ///< local: in the slot
  glm::vec3 _cardRot{-14.537f, -180, 0};                 ///< local Euler degrees at the terminal

  void CardDebt(int count);
  void CardMove();  ///< the tapping card (PosButton) goes into the terminal
  void SetPos();
  void WriteText(int number);
  void RemoveChar();
  void DeleteAll();
  void EnterButton();
  int TakeMoney() const;
  bool CheckTextCount() const;
  void ButtonAnim();  ///< the tapping key dips
  void ShakePos();
  void PressEnterButton();
  void DisableHand();
  void CardFinishMove();

  void Awake() override;
  int NeedMoney() const { return needMoney_; }
  std::string Display() const;
  void Describe(nlohmann::json& out) const override;

 private:
  CashRegisterControl* Register() const;
  void SetDisplay(const std::string& text);
  void OnlyKey(Transform* key);  // null: every key
  int needMoney_ = 0;
  glm::vec3 completeScale_{1};  // the success label's size in the scene, which it grows to
  bool paying_ = false;  // a card is in and its amount not yet confirmed
};

}  // namespace grocer
