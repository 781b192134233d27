// RecycleBin: the station where customers carrying a plastic bag drop it before shopping. It
// works like the vending machine (a cycle per item, paid onto its own pile), and at the end of
// the cycle it takes the customer's bag.
#pragma once

#include "products/automat.h"

namespace grocer {

class RecycleBin : public Automat {
 protected:
  void CycleDone(Customer& customer) override;
};

}  // namespace grocer
