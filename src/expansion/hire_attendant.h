// HireAttendant: the purchase zone that hires the butcher counter's attendant. Bought, the
// attendant appears at its post behind the counter and the counter starts serving; after a
// restart it stands there from the start.
#pragma once

#include "expansion/buy_trigger.h"
#include "platform/scene_event.h"

namespace grocer {

class RayonWorker;

class HireAttendant : public BuyTrigger {
 public:
  Ref<RayonWorker> worker;  ///< the attendant it hires
  // Raised whenever the zone is in the store (each start): the attendant can be hired from now
  // on, so the scene reveals its upgrade buttons here.
  SceneEvent onOpen;

  void Awake() override;
  void Buy() override;

 protected:
  void StartKind() override;
};

}  // namespace grocer
