#include "minigames/cash_control.h"

#include <nlohmann/json.hpp>

#include "minigames/cash_register_control.h"
#include "minigames/cash.h"
#include "minigames/cash_button.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene_loader.h"
#include "platform/transform_tweens.h"
#include "platform/ui/text.h"

namespace grocer {

void CashControl::SetCash(int money) {
  _currentMoney = 0;
  _moneyCount = _coinCount = 0;
  count_ = {};
  // With money at 35 the change label reads 35 and the price label 70.
  NeedCount = money;
  if (_changeText) _changeText->SetText(std::to_string(money));
  if (_priceText) _priceText->SetText(std::to_string(money * 2));
  ShowCounted();
  CheckCount = true;
}

void CashControl::ShowCounted() {
  _currentMoney = count_.Counted();
  if (_currentText) _currentText->SetText(std::to_string(_currentMoney));
}

Transform* CashControl::CopyPiece(const CashButton& button) {
  if (!button.cash || !_cashRegister) return nullptr;
  GameObject* copy = Instantiate(*button.cash, _cashRegister.Get());
  if (!copy) return nullptr;
  Transform& t = copy->transform();
  // The copy has the counter as parent but must start where the drawer's model stands, so its
  // world pose is set first. FirstPost is read only after that, when the local position is the
  // compartment's.
  t.SetPosition(button.cash->transform().position());
  t.SetRotation(button.cash->transform().rotation());
  copy->SetActive(true);
  Cash& cash = copy->AddComponent<Cash>();
  cash.FirstPost = t.localPosition();
  cash.MoneyCount = button.Money;
  return &t;
}

void CashControl::TakeMoney() {
  CashButton* button = CashButton::Tapping();
  if (!button || !CheckCount) return;  // the drawer is shut between customers
  Transform* piece = CopyPiece(*button);
  if (!piece) return;
  // Added only once a copy exists, so the sum never includes a piece that could not be placed.
  count_.AddBill(button->Money);
  ShowCounted();
  const float turn = static_cast<float>(Random::Range(0, 360));
  Tweens::Rotate(*piece, glm::vec3(pieceTilt, turn, 0), kTurnSeconds).SetRealTime();
  glm::vec3 landing = _jumpMoneyPos ? _jumpMoneyPos->localPosition() : glm::vec3(0);
  // Uses the count before it is raised: the first bill lands at the base and the third 2 x 0.005 =
  // 0.01 above it.
  landing.y += static_cast<float>(_moneyCount) * kStackStep;
  Tweens::LocalJump(*piece, landing, kJumpPower, 1, kJumpSeconds).SetEase(Ease::Linear).SetRealTime();
  ++_moneyCount;
  _moneyList.emplace_back(piece);
}

void CashControl::TakeCoin() {
  CashButton* button = CashButton::Tapping();
  if (!button || !CheckCount) return;
  Transform* piece = CopyPiece(*button);
  if (!piece) return;
  count_.AddCoin(button->Money);
  ShowCounted();
  const float turn = static_cast<float>(Random::Range(0, 360));
  Tweens::Rotate(*piece, glm::vec3(pieceTilt, turn, 0), kTurnSeconds).SetRealTime();
  const float base = _jumpCoinPos ? _jumpCoinPos->localPosition().y : 0;
  // z drawn before x, one statement each: every compiler draws them in the same order.
  const float landingZ = Random::Range(-0.24f, -0.14f);
  const float landingX = Random::Range(-0.14f, -0.06f);
  glm::vec3 landing(landingX, base + static_cast<float>(_coinCount) * kStackStep, landingZ);
  Tweens::LocalJump(*piece, landing, kJumpPower, 1, kJumpSeconds).SetEase(Ease::Linear).SetRealTime();
  ++_coinCount;
  _coinList.emplace_back(piece);
}

void CashControl::TakeBack(std::vector<Ref<Transform>>& list, int& count) {
  if (list.empty() || !CheckCount) return;
  // The counter and the list shrink together, even when the piece itself is gone, so the next
  // piece lands at the height just freed.
  --count;
  Ref<Transform> piece = list.back();
  list.pop_back();
  if (!piece) return;
  Cash* cash = piece->gameObject().GetComponent<Cash>();
  Tweens::Rotate(*piece, glm::vec3(pieceTilt, 0, 0), kTurnSeconds).SetRealTime();
  Tweens::LocalJump(*piece, cash ? cash->FirstPost : piece->localPosition(), kJumpPower, 1, kJumpSeconds)
      .SetEase(Ease::Linear)
      .SetRealTime()
      .OnComplete([piece] {
        // Tested again because the piece may have been destroyed while it was flying back.
        if (piece) Engine::Instance().scene().Destroy(piece->gameObject());
      });
}

void CashControl::TakeMoneyBack() {
  // The same test as in TakeBack is needed here, or count_ would give up a bill while no piece
  // left the counter.
  if (_moneyList.empty() || !CheckCount) return;
  count_.ReturnBill();
  TakeBack(_moneyList, _moneyCount);
  ShowCounted();
}

void CashControl::TakeCoinBack() {
  if (_coinList.empty() || !CheckCount) return;
  count_.ReturnCoin();
  TakeBack(_coinList, _coinCount);
  ShowCounted();
}

void CashControl::Update() {
  if (CheckCount && ChangeIsExact(_currentMoney, NeedCount)) {
    // Cleared before Complete so that a round ends only once and further takes or returns are
    // ignored until the next SetCash.
    CheckCount = false;
    Complete();
  }
}

void CashControl::Complete() {
  if (auto* controller = GetComponentInParent<CashRegisterControl>()) controller->CashComplate();
  // The lists are emptied at once so the next round's piles start from the base, while the delayed
  // call keeps its own copy and removes the paid pieces a second later.
  std::vector<Ref<Transform>> pieces = _moneyList;
  pieces.insert(pieces.end(), _coinList.begin(), _coinList.end());
  _moneyList.clear();
  _coinList.clear();
  _moneyCount = _coinCount = 0;
  Tweens::DelayedCall(1, [pieces] {
    for (const auto& piece : pieces)
      if (piece) Engine::Instance().scene().Destroy(piece->gameObject());
  }, true).SetLink(*this);
}

void CashControl::Describe(nlohmann::json& out) const {
  out["cashCount"] = {{"counted", _currentMoney}, {"due", NeedCount}, {"counting", CheckCount},
                      {"bills", _moneyList.size()}, {"coins", _coinList.size()}};
}

}  // namespace grocer

using grocer::CashControl;
GROCER_COMPONENT(CashControl, t) {
  t.Field("_jumpMoneyPos", &CashControl::_jumpMoneyPos);
  t.Field("_jumpCoinPos", &CashControl::_jumpCoinPos);
  t.Field("_cashRegister", &CashControl::_cashRegister);
  t.Field("_priceText", &CashControl::_priceText);
  t.Field("_changeText", &CashControl::_changeText);
  t.Field("_currentText", &CashControl::_currentText);
  t.Field("pieceTilt", &CashControl::pieceTilt);
  // Without this parent CopyPiece returns null and no tap can put a piece down.
  t.Required("_cashRegister");
  t.Method("SetCash", &CashControl::SetCash);
  t.Method("TakeMoney", &CashControl::TakeMoney);
  t.Method("TakeCoin", &CashControl::TakeCoin);
  t.Method("TakeMoneyBack", &CashControl::TakeMoneyBack);
  t.Method("TakeCoinBack", &CashControl::TakeCoinBack);
}
