/*
 * Ends a cycle with the base class's own step, run while the customer's hand is still full, then
 * destroys the held object and clears the bag flag.
 */
#include "products/recycle_bin.h"

#include "customers/customer.h"
#include "platform/component_type.h"
#include "platform/engine.h"

namespace grocer {

void RecycleBin::CycleDone(Customer& customer) {
  Automat::CycleDone(customer);
  customer.handBascet = nullptr;
  if (customer.handObj) Engine::Instance().scene().Destroy(*customer.handObj);
  customer.handObj = nullptr;
  customer.plasticBag = false;
}

}  // namespace grocer

using grocer::RecycleBin;
GROCER_COMPONENT(RecycleBin, t) { t.Inherit("Automat"); }
