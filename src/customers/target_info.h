// TargetInfo: one line of demand. In the demand table it says how much weight a product type has
// and how many items of it a customer wants; on a customer's shopping list it carries the count
// that customer drew. TargetProducts is one level of the table.
#pragma once

#include <functional>
#include <vector>

#include "core/shared_types.h"
#include "platform/field_names.h"

namespace grocer {

struct TargetInfo {
  ShelveType shelveType = ShelveType::Disable;
  int minCount = 1;    ///< smallest count wanted (inclusive)
  int maxCount = 5;    ///< upper bound of the count, exclusive
  float ratio = 0;     ///< weight in the draw [Limit: >= 0]
  int targetCount = 0; ///< the drawn count; 0 in the table

  TargetInfo() = default;
  TargetInfo(ShelveType type, int min, int max, int target, float weight)
      : shelveType(type), minCount(min), maxCount(max), ratio(weight), targetCount(target) {}
};

struct TargetProducts {
  std::vector<TargetInfo> targetInfos;
};

template <>
struct StructFields<TargetInfo> {
  template <class B>
  static void Describe(B& t) {
    t.Field("shelveType", &TargetInfo::shelveType);
    t.Field("minCount", &TargetInfo::minCount);
    t.Field("maxCount", &TargetInfo::maxCount);
    t.Field("ratio", &TargetInfo::ratio);
    t.Field("targetCount", &TargetInfo::targetCount);
  }
};

template <>
struct StructFields<TargetProducts> {
  template <class B>
  static void Describe(B& t) {
    t.Field("targetInfos", &TargetProducts::targetInfos);
  }
};

// Draws an integer in min .. maxExclusive - 1 (min when the range is empty).
using CountDraw = std::function<int(int min, int maxExclusive)>;

// The weighted pick of a shopping list. `r` in [0, 1) is drawn once for the whole call; the
// running sum is carried over between passes, so the first pick is weighted and every later pick
// is the first entry not yet picked. The table is never changed: the result holds copies.
std::vector<TargetInfo> SelectWeightedRandomRewards(const std::vector<TargetInfo>& targetInfos, int count, double r,
                                                    const CountDraw& drawCount);

// How many lines a list of a level with `entries` lines gets: the draw `k` (1..entries) capped at 4.
int ShoppingListLength(int k);
inline constexpr int kMaxShoppingListLength = 4;

// Raises the demand level for a newly sold product type: the next level takes the current
// level's types in order and the new type after them. Returns the new level index; an already
// sold type, or no level left in the table, leaves it unchanged.
int IncreaseProductLevel(std::vector<TargetProducts>& table, int target, ShelveType newType);

}  // namespace grocer
