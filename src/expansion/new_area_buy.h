// NewAreaBuy: the purchase zone that opens the next stage of the store. It may be locked until
// the guided sequence opens it; a locked zone shows its lock panel and takes no money. Buying it
// records the purchase and hands over to the store's stage control.
#pragma once

#include <functional>

#include "expansion/buy_trigger.h"

namespace grocer {

class StoreStage;

class NewAreaBuy : public BuyTrigger {
 public:
  Ref<StoreStage> newArea;    ///< the stage it opens
  Ref<GameObject> lockPanel;  ///< shown while the zone is locked
  int level = 0;              ///< the stage number reported when it is bought

  // Where the store advances to its next stage (the stage control hooks in here).
  static std::function<void()>& AdvanceStage();

  void OpenLockArea();
  void Buy() override;

 protected:
  void StartKind() override;
};

}  // namespace grocer
