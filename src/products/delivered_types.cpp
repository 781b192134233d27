#include "products/delivered_types.h"

#include <algorithm>

namespace grocer {

bool IsCrateType(ShelveType type) {
  return static_cast<int>(type) >= static_cast<int>(ShelveType::Vegetable) &&
         static_cast<int>(type) < static_cast<int>(ShelveType::Automat);
}

std::vector<ShelveType> DeliverableTypes(const std::vector<std::pair<ShelveType, bool>>& shelves) {
  std::vector<ShelveType> types;
  for (const auto& [type, shown] : shelves)
    if (shown && IsCrateType(type)) types.push_back(type);
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());
  return types;
}

ShelveType NextDeliveredType(const std::vector<ShelveType>& types, ShelveType last, ShelveType fallback) {
  if (types.empty()) return fallback;
  auto after = std::upper_bound(types.begin(), types.end(), last);
  return after == types.end() ? types.front() : *after;
}

}  // namespace grocer
