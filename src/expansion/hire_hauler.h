// HireHauler: the purchase zone that hires a hauler. The hauler is a child of the zone and the
// zone is its home: bought, the hauler appears at the staff entrance and walks home; after a
// restart it stands at home from the start.
#pragma once

#include "expansion/buy_trigger.h"

namespace grocer {

class Hauler;

class HireHauler : public BuyTrigger {
 public:
  Ref<Hauler> hauler;  ///< the hauler it hires, a child of the zone
  // Raised whenever the zone is in the store (each start): the hauler can be hired from now on,
  // so the scene reveals its upgrade buttons here.
  SceneEvent onOpen;

  void Awake() override;
  void Buy() override;

 protected:
  void StartKind() override;
};

}  // namespace grocer
