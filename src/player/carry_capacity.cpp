/*
 * Tests the count held before the pickup: at level 1 without the boost, one held crate admits a
 * second.
 */
#include "player/carry_capacity.h"

namespace grocer {

bool PlayerMayTakeCrate(int held, int level, bool capacityBoost) {
  return held <= level + (capacityBoost ? kCapacityBoostCrates : 0);
}

bool PlayerMayTakeBascet(int held, int level) { return held <= kBascetsPerLevel * level; }

bool HaulerMayTakeCrate(int held, int level) { return held < level + 1; }

}  // namespace grocer
