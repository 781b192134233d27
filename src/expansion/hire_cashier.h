// HireCashier: the purchase zone that hires the cashier of one checkout. Bought, the cashier
// appears beside the zone and walks to its post behind the till; after a restart the till puts
// it straight at its post.
#pragma once

#include "expansion/buy_trigger.h"

namespace grocer {

class Cashier;

class HireCashier : public BuyTrigger {
 public:
  Ref<Cashier> worker;  ///< the cashier it hires
  // Raised whenever the zone is in the store (each start): the cashier can be hired from now on,
  // so the scene reveals its upgrade buttons here.
  SceneEvent onOpen;

  void Awake() override;
  void Buy() override;

 protected:
  void StartKind() override;
};

}  // namespace grocer
