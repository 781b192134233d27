// The carrying rules: how many crates or baskets a carrier may still pick up. The stack itself
// takes whatever it is given; each carrier asks these before it reaches for one more.
#pragma once

namespace grocer {

inline constexpr int kCapacityBoostCrates = 4;  ///< extra crates while the capacity boost runs
inline constexpr int kBascetsPerLevel = 3;      ///< baskets per capacity level

// The player holds `held` crates; `level` is the capacity upgrade's level (not its value).
bool PlayerMayTakeCrate(int held, int level, bool capacityBoost);
// Baskets: three per capacity level, and the boost does not count.
bool PlayerMayTakeBascet(int held, int level);
// A hauler, with its own capacity upgrade's level.
bool HaulerMayTakeCrate(int held, int level);

}  // namespace grocer
