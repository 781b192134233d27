/*
 * Draws shopping lists from a demand level and moves the table on when a new product type goes on
 * sale. Drawing works on copies, while raising the level writes types into the caller's table and
 * leaves its counts and weights alone.
 */
#include "customers/target_info.h"

#include <algorithm>

#include "platform/log.h"

namespace grocer {

std::vector<TargetInfo> SelectWeightedRandomRewards(const std::vector<TargetInfo>& targetInfos, int count, double r,
                                                    const CountDraw& drawCount) {
  std::vector<TargetInfo> working;
  working.reserve(targetInfos.size());
  float total = 0;  // single precision, as the weights are
  for (const TargetInfo& info : targetInfos) {
    working.emplace_back(info.shelveType, info.minCount, info.maxCount, 0, info.ratio);
    total += info.ratio;
  }
  const double threshold = r * static_cast<double>(total);
  double cumulative = 0;  // carried over between passes: later passes take the earliest unpicked line
  std::vector<bool> picked(working.size(), false);
  std::vector<TargetInfo> result;
  // With weights 1 and 3 and r = 0.5 the threshold is 2: the first pass sums 1, then 4, and picks
  // the second line; the next pass starts from 4 and picks the first. Passes beyond the number of
  // lines add nothing.
  for (int pass = 0; pass < count; ++pass) {
    for (size_t i = 0; i < working.size(); ++i) {
      cumulative += working[i].ratio;
      if (cumulative >= threshold && !picked[i]) {
        TargetInfo& line = working[i];
        // Equal bounds mean a fixed count, as the exclusive maximum would leave nothing to draw
        // from. Bounds 2 and 5 give 2 to 4.
        line.targetCount = line.maxCount == line.minCount ? line.minCount : drawCount(line.minCount, line.maxCount);
        picked[i] = true;
        result.push_back(line);
        break;
      }
    }
  }
  return result;
}

int ShoppingListLength(int k) { return std::min(k, kMaxShoppingListLength); }

int IncreaseProductLevel(std::vector<TargetProducts>& table, int target, ShelveType newType) {
  if (target < 0 || target >= static_cast<int>(table.size())) return target;
  const std::vector<TargetInfo>& current = table[static_cast<size_t>(target)].targetInfos;
  if (std::any_of(current.begin(), current.end(), [&](const TargetInfo& t) { return t.shelveType == newType; }))
    return target;
  if (target + 1 >= static_cast<int>(table.size())) {
    // The table is one level short for the store's product range: keep selling what is listed.
    Log::Warning(std::string("Demand table has no level for ") + EnumName(newType) + "; add one more level");
    return target;
  }
  std::vector<ShelveType> types;
  for (const TargetInfo& t : current) types.push_back(t.shelveType);
  types.push_back(newType);
  std::vector<TargetInfo>& next = table[static_cast<size_t>(target + 1)].targetInfos;
  // Types are matched by position. Extra lines in the next level keep the types they had, and
  // types beyond its last line are dropped.
  for (size_t i = 0; i < next.size() && i < types.size(); ++i) next[i].shelveType = types[i];
  return target + 1;
}

}  // namespace grocer
