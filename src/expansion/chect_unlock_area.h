// ChectUnlockArea: the purchase zone that sells a checkout counter. Until it is bought the
// counter is hidden (so it takes no customers) and walking agents may cross its place.
#pragma once

#include "expansion/buy_trigger.h"

namespace grocer {

class CheckOut;

class ChectUnlockArea : public BuyTrigger {
 public:
  Ref<CheckOut> checkOut;  ///< the counter it sells

  const GameObject* SoldObject() const override;
  void Buy() override;

 protected:
  void StartKind() override;
};

}  // namespace grocer
