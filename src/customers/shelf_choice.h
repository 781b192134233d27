// Which shelf a customer walks to for the current line of its list: among the shelves of the
// wanted type whose purchase zone is bought, the one with the most products on it (a recycle bin
// ranks by distance instead), the first in the store's list on a tie. A shelf that would not serve
// the customer now (a butcher counter without its attendant at work) is passed over.
#pragma once

#include <vector>

namespace grocer {

// What the customer sees of one shelf of the wanted type, in the store's list order.
struct ShelfOffer {
  float rank = 0;      ///< products on it, or world units away for a recycle bin
  bool onSale = true;  ///< its purchase zone is bought (or it stands outside any zone)
  bool serves = true;  ///< it would serve a customer now
};

// The place of the on-sale, serving offer with the highest rank, the first on a tie; -1 for none.
int ChooseShelfForCustomer(const std::vector<ShelfOffer>& offers);

}  // namespace grocer
