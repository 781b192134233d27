// MiniGameCustomer: one scripted customer of the till mini-game. When it is switched on it walks
// up to the counter, turns to the player, and its pay item glows (with the tutorial hand on it for
// the first two). After paying it turns away and walks off, and the next one comes, or the
// mini-game ends.
#pragma once

#include "platform/component.h"

namespace grocer {

class CashRegisterControl;

class MiniGameCustomer : public Component {
 public:
  static constexpr float kTurnSeconds = 1;
  static constexpr float kLeaveDepth = 1.5f;  ///< local depth it walks off to
  static constexpr int kHintedCustomers = 2;  ///< the first customers get the tutorial hand

  bool cash = false;            ///< pays cash (else by card); the scene wires the pay item to match
  Ref<GameObject> payItem;      ///< the money or card it holds out
  Ref<Transform> checkOutPoint; ///< setting without behaviour
  Ref<Transform> myCustomer;    ///< the figure that walks
  float walkTime = 1;           ///< seconds of each walk

  void OnEnable() override;
  void WalkAway();
  bool AtCounter() const { return atCounter_; }
  void Describe(nlohmann::json& out) const override;

 private:
  Routine Arrive();
  Routine Leave();
  CashRegisterControl* Controller() const;
  void Trigger(const char* name);
  bool atCounter_ = false;
  bool leaving_ = false;
};

}  // namespace grocer
