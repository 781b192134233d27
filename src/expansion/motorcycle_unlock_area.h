// MotorcycleUnlockArea: the purchase zone that opens the motorcycle area (the scooter's corner).
// Its purchase action runs before the zone shows its other pieces.
#pragma once

#include "expansion/buy_trigger.h"

namespace grocer {

class MotorcycleUnlockArea : public BuyTrigger {
 public:
  static constexpr float kGrowSeconds = 0.25f;

  Ref<Image> shelveIcon;           ///< label icon (read by nothing)
  Ref<GameObject> fillArea;        ///< floor marker, shown once bought
  Ref<GameObject> motorcycleArea;  ///< the area it opens

  void Buy() override;

 protected:
  bool BuysOnAwake() const override { return true; }
  void StartKind() override;
};

}  // namespace grocer
