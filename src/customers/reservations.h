// Reservations: the items a customer has set aside on shelves. A customer reserves its whole
// wanted count before walking to a shelf; when it leaves, every visit that did not end with
// exactly that count taken hands its whole reservation back to the shelf.
#pragma once

#include <cstddef>
#include <vector>

namespace grocer {

// Indices of the visits whose reservation goes back: `reserved[i]` was set aside, `taken[i]` was
// taken (a visit past the end of `taken` never finished).
std::vector<std::size_t> VisitsToGiveBack(const std::vector<int>& reserved, const std::vector<int>& taken);

}  // namespace grocer
