// CashControl: counting out change at the open till. Tapping a bill or coin compartment of the
// drawer puts one piece on the counter and adds its value; the return controls take the last bill
// or coin back. When the counted amount is exactly the change due the customer is paid; more
// than that is not enough, the player must take pieces back. All amounts are for show.
#pragma once

#include <vector>

#include "minigames/till_amounts.h"
#include "platform/component.h"
#include "platform/tween.h"

namespace grocer {

class Text;

class CashControl : public Component {
 public:
  static constexpr float kStackStep = 0.005f;  ///< world units between two pieces of a pile
  static constexpr float kJumpPower = 0.1f;
  static constexpr float kJumpSeconds = 0.3f;
  static constexpr float kTurnSeconds = 0.2f;

  std::vector<Ref<Transform>> _moneyList;  ///< bills on the counter, in order
  std::vector<Ref<Transform>> _coinList;
  Ref<Transform> _jumpMoneyPos;            ///< where bills land (local to the counter space)
  Ref<Transform> _jumpCoinPos;             ///< its height is the coin pile's base
  Ref<Transform> _cashRegister;            ///< the counter space the pieces lie in
  int _currentMoney = 0;                   ///< counted so far
  int _moneyCount = 0, _coinCount = 0;
  Ref<Text> _priceText;                    ///< what the customer paid: twice the change due
  Ref<Text> _changeText;                   ///< the change due
  Ref<Text> _currentText;                  ///< the counted amount
  bool CheckCount = false;                 ///< waiting for the exact amount
  int NeedCount = 0;                       ///< the change due
  float pieceTilt = -90;                   ///< degrees about x a piece turns to on the counter (lays a standing model flat)

  void SetCash(int money);
  // The tapping compartment's piece onto the counter (scene calls of a drawer CashButton).
  void TakeMoney();
  void TakeCoin();
  void TakeMoneyBack();
  void TakeCoinBack();
  void Complete();
  void Update() override;
  void Describe(nlohmann::json& out) const override;

 private:
  Transform* CopyPiece(const class CashButton& button);
  void TakeBack(std::vector<Ref<Transform>>& list, int& count);
  void ShowCounted();
  ChangeCount count_;
};

}  // namespace grocer
