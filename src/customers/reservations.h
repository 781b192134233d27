// Reservations: the items a customer has set aside on shelves. A customer reserves its whole
// wanted count before walking to a shelf; when it leaves early, each visit hands back the items it
// set aside and did not take. The items it took have left the shelf and stay charged.
#pragma once

#include <cstddef>
#include <vector>

namespace grocer {

struct ReservationReturn {
  std::size_t visit = 0;  ///< index into the customer's visits, in reservation order
  int count = 0;          ///< items to hand back to that visit's shelf
};

// What goes back to the shelves: `reserved[i]` was set aside for visit i, `taken[i]` was taken by
// a finished visit; a visit past the end of `taken` is the one under way (with
// `takenInVisitUnderWay` items taken so far) if it is the last, and otherwise took nothing.
std::vector<ReservationReturn> ReservationsToGiveBack(const std::vector<int>& reserved,
                                                      const std::vector<int>& taken, int takenInVisitUnderWay);

}  // namespace grocer
