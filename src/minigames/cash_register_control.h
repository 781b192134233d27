// CashRegisterControl: the till mini-game, offered once per saved game at its checkout. Scripted
// customers come to the counter one after another: a cash payer hands over money and the player
// counts out the exact change from the drawer (CashControl); a card payer hands over a card and
// the player types the amount on the card terminal (PosMachine). After the last customer the
// mini-game closes. Nothing is credited to the store: the amounts are for show.
#pragma once

#include <vector>

#include "minigames/minigame.h"
#include "minigames/pointer_pick.h"

namespace grocer {

class CashControl;
class CheckOut;
class MiniGameCustomer;
class PosMachine;

class CashRegisterControl : public Minigame {
 public:
  static constexpr float kRayLength = 100;  ///< world units a tap's ray reaches
  // Pixels the hand stands below what it points at: none, our hand picture points with its
  // finger tip (its pivot).
  static constexpr float kHandDrop = 0;

  Ref<GameObject> _normalCam;     ///< view of the counter and the customer
  Ref<GameObject> _posCam;        ///< view of the card terminal
  Ref<GameObject> _cashCam;       ///< view of the open drawer
  Ref<PosMachine> _posMachine;
  Ref<CashControl> _cashControl;
  Ref<GameObject> _priceTextObj, _changeTextObj, _currentTextObj;  ///< the till's amount labels
  std::vector<Ref<MiniGameCustomer>> miniGameCustomers;  ///< in order
  int currenCutomer = 0;          ///< index of the current customer
  Ref<GameObject> hand;           ///< the tutorial hand (a CashMinigameHand)
  int visualSupport = 0;          ///< customers that reached the counter so far
  Ref<Transform> caseTransform;   ///< the drawer, where the cash hint points
  Ref<CheckOut> checkOut;         ///< the store checkout this till belongs to; its zone sleeps meanwhile
  int _layer = ~0;                ///< layer mask of the till's tappable things

  void EnterMinigame(float delay) override;
  void ExitMiniGame(float delay) override;
  void Update() override;

  void OpenCam(GameObject* cam);
  void SetNormal();
  MiniGameCustomer* CurrentCustomer() const;
  void SetCashMiniGame(int money);
  void SetPosMiniGame();
  void GetCash();  ///< the current customer hands its money over
  void DisableHand();
  void CashComplate();
  // The current customer has walked off: the next one comes, or the mini-game ends.
  void NextCustomer();
  void ShowHandAt(const glm::vec3& world);
  void Describe(nlohmann::json& out) const override;

 private:
  void ShowLabels(bool shown);
  void SetCheckOutZone(bool on);
  ColliderTap tap_;
};

}  // namespace grocer
