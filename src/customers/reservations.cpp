/*
 * Works out visit by visit how many reserved items were left untaken, listing only visits with
 * something to return.
 */
#include "customers/reservations.h"

#include <algorithm>

namespace grocer {

std::vector<ReservationReturn> ReservationsToGiveBack(const std::vector<int>& reserved,
                                                      const std::vector<int>& taken, int takenInVisitUnderWay) {
  std::vector<ReservationReturn> out;
  for (std::size_t i = 0; i < reserved.size(); ++i) {
    int took = 0;
    if (i < taken.size())
      took = taken[i];
    else if (i + 1 == reserved.size())
      took = takenInVisitUnderWay;
    // Reserved 5 with 3 taken returns 2; 7 taken is capped at 5 and returns nothing.
    int back = reserved[i] - std::clamp(took, 0, std::max(reserved[i], 0));
    if (back > 0) out.push_back({i, back});
  }
  return out;
}

}  // namespace grocer
