#include "checkout/check_out_manager.h"

#include <algorithm>

#include "checkout/check_out.h"
#include "platform/component_type.h"

namespace grocer {

void CheckOutManager::Register(CheckOut& checkOut) {
  if (std::find(checkOuts.begin(), checkOuts.end(), Ref<CheckOut>(checkOut)) == checkOuts.end())
    checkOuts.emplace_back(checkOut);
}

void CheckOutManager::Unregister(CheckOut& checkOut) {
  std::erase_if(checkOuts, [&](const Ref<CheckOut>& c) { return !c || c.Get() == &checkOut; });
}

// A till hidden after it registered (its zone not bought yet) takes no customers.
std::vector<CheckOut*> CheckOutManager::Open() const {
  std::vector<CheckOut*> out;
  for (const auto& c : checkOuts)
    if (c && c->gameObject().activeInHierarchy()) out.push_back(c.Get());
  return out;
}

}  // namespace grocer

using grocer::CheckOutManager;
GROCER_COMPONENT(CheckOutManager, t) {}
