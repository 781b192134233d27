#include "customers/shelf_choice.h"

#include <cstddef>

namespace grocer {

int ChooseShelfForCustomer(const std::vector<ShelfOffer>& offers) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
    const ShelfOffer& offer = offers[static_cast<std::size_t>(i)];
    if (!offer.onSale || !offer.serves) continue;
    // Strictly higher only: an equal rank later in the list never displaces the earlier shelf.
    if (best < 0 || offer.rank > offers[static_cast<std::size_t>(best)].rank) best = i;
  }
  return best;
}

}  // namespace grocer
