// CheckOutManager: the checkouts that are open, in the order they opened. Finished shoppers are
// sent to one of them.
#pragma once

#include <vector>

#include "core/singleton.h"

namespace grocer {

class CheckOut;

class CheckOutManager : public Singleton<CheckOutManager> {
 public:
  std::vector<Ref<CheckOut>> checkOuts;

  void Register(CheckOut& checkOut);
  void Unregister(CheckOut& checkOut);
  // The open checkouts: registered, still there and shown.
  std::vector<CheckOut*> Open() const;
};

}  // namespace grocer
