// One-letter names for the sort puzzle's products, so that spirals read as short rows in the
// puzzle's test tables.
#pragma once

#include "minigames/sort_rules.h"

namespace grocer::prop_letters {

inline constexpr PropKind C = PropKind::Cola, J = PropKind::Juice, G = PropKind::Grape, X = PropKind::Chips;

}  // namespace grocer::prop_letters
