// NewAreaBuy: the purchase zone that opens the next stage of the store. It may be locked until
// the guided sequence opens it; a locked zone shows its lock panel and takes no money. Buying it
// records the purchase and hands over to the store's stage control. A zone whose stage is already
// open (the saved stage is past it) stands as bought.
#pragma once

#include "expansion/buy_trigger.h"

namespace grocer {

class StoreStage;

class NewAreaBuy : public BuyTrigger {
 public:
  Ref<StoreStage> newArea;    ///< the stage it opens
  Ref<GameObject> lockPanel;  ///< shown while the zone is locked
  int level = 0;              ///< the stage number reported when it is bought

  void OpenLockArea();
  const GameObject* SoldObject() const override;
  void Buy() override;
  // The store reached this zone's stage without it (the developer key): it stands as bought.
  void StageOpened();

 protected:
  void StartKind() override;

 private:
  bool StageAlreadyOpen() const;
};

}  // namespace grocer
