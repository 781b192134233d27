// ShelveUnlockArea: the purchase zone that sells one shelf. For now it is the shelf's enclosing
// zone: its scene name is part of the shelf's saved slot keys, and its floor marker in front of
// the shelf pulses when the player steps up to refill. Paying into it and the bought state come
// with the purchase zones.
#pragma once

#include "core/shared_types.h"
#include "platform/component.h"

namespace grocer {

class Shelves;

class ShelveUnlockArea : public Component {
 public:
  ShelveType shelvesType = ShelveType::Disable;  ///< the product type the zone sells
  Ref<Shelves> currentShelves;                   ///< the shelf it sells
  Ref<GameObject> fillArea;                      ///< floor marker in front of the shelf
};

}  // namespace grocer
