// BascetStack: the stray baskets the player carries, piled on an anchor like crates. A basket
// hops onto the pile and tells its listeners when it has landed.
#pragma once

#include <vector>

#include "platform/component.h"

namespace grocer {

class Bascet;

class BascetStack : public Component {
 public:
  std::vector<Ref<Bascet>> creats;  ///< bottom first

  void GetObject(Bascet* bascet);
  Bascet* TopCrate() const;
  // Takes that basket out of the list wherever it is; the caller moves the object away.
  void RemoveTopCreate(Bascet* bascet);
  int Count() const { return static_cast<int>(creats.size()); }
};

}  // namespace grocer
