// ShelveUnlockArea: the purchase zone that sells one shelf (the vending machine, recycle bin and
// butcher counter are shelves too). Its scene name is part of the shelf's saved slot keys; its
// floor marker in front of the shelf pulses when the player steps up to refill. Buying it shows
// the shelf full, cuts the shelf out of the walkable floor and tells the shopping demand that its
// product type is now sold.
#pragma once

#include "core/shared_types.h"
#include "expansion/buy_trigger.h"
#include "platform/event.h"

namespace grocer {

class Shelves;

class ShelveUnlockArea : public BuyTrigger {
 public:
  static constexpr float kGrowSeconds = 0.25f;  ///< the bought shelf grows from nothing

  Ref<Image> shelveIcon;                         ///< the product type's icon on the label
  Ref<GameObject> obstacle;                      ///< keeps walking agents out of the shelf's footprint
  ShelveType shelvesType = ShelveType::Disable;  ///< the product type the zone sells
  Ref<Shelves> currentShelves;                   ///< the shelf it sells
  Ref<Transform> shelvePos;                      ///< read by nothing
  Ref<GameObject> fillArea;                      ///< floor marker in front of the shelf, shown once bought
  Event<ShelveType> onBuyAction;                 ///< read by nothing

  const GameObject* SoldObject() const override;
  void Buy() override;

 protected:
  void StartKind() override;

 private:
  void SetObstacle(bool enabled);
  void ReportType();
};

}  // namespace grocer
