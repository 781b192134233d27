// Which product types the delivery vehicle brings: one type per trip, taking the types of the
// shelves on show in turn, so that every unlocked product reaches the store.
#pragma once

#include <utility>
#include <vector>

#include "core/shared_types.h"

namespace grocer {

// A type a crate can hold: a product on a shelf, not the self-service stations (they never run
// out) and not Disable.
bool IsCrateType(ShelveType type);

// The distinct crate types among the shelves, in type order; each entry is (the shelf's type,
// the shelf is on show).
std::vector<ShelveType> DeliverableTypes(const std::vector<std::pair<ShelveType, bool>>& shelves);

// The type after `last` in `types` (sorted), wrapping round to the first; `fallback` when there
// is none.
ShelveType NextDeliveredType(const std::vector<ShelveType>& types, ShelveType last, ShelveType fallback);

}  // namespace grocer
