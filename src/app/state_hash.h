// StateHash: a fingerprint of the running game, taken at fixed frames of a recorded session and
// compared when it is replayed. Four parts, so a divergence says where it shows first: the clock,
// the random source, the saved values, and the scene's objects (names, activity, transforms,
// label texts).
#pragma once

#include <cstdint>
#include <string>

namespace grocer {

struct StateHash {
  uint64_t clock = 0;    ///< frame count, game and real time, time scale
  uint64_t random = 0;   ///< where the seeded random source stands
  uint64_t save = 0;     ///< every saved key and value
  uint64_t objects = 0;  ///< the scene tree: names, active flags, local transforms, texts

  bool operator==(const StateHash&) const = default;
};

StateHash HashState();

// "the clock and the scene's objects": the parts of `replayed` that differ from `recorded`.
std::string DescribeDifference(const StateHash& recorded, const StateHash& replayed);

}  // namespace grocer
