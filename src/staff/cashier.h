// Cashier: a worker hired for one checkout. Once hired it walks to its post behind the till,
// turns to face the counter and serves the queue in the shopkeeper's place while it is awake;
// asleep, the till stands still until the shopkeeper slaps it awake.
#pragma once

#include "staff/worker.h"

namespace grocer {

class CashierEnergyUpgrade;
class CheckOut;

class Cashier : public Worker {
 public:
  static constexpr float kPostReach = 0.2f;    ///< world units: arrived at the post
  static constexpr float kTurnSeconds = 0.25f; ///< turning to face the counter
  static constexpr int kServingLayer = 1;      ///< the animator layer of the serving pose

  Ref<CheckOut> checkOut;  ///< the till this cashier serves

  void Awake() override;
  void Start() override;
  void Update() override;

  void ChangeSleepTime();
  void Sleep();
  void WakeUpKind() override;
  void OnReached() override;
  // The hire: walk from where it stands to the post.
  void GoToPost();

  bool AtPost() const { return atPost_; }
  void Describe(nlohmann::json& out) const override;

 private:
  bool walking_ = false;  // sent to the post and not yet there
  bool sent_ = false;     // the agent took the post as its destination
  bool atPost_ = false;
};

}  // namespace grocer
