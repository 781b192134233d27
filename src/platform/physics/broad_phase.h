// BroadPhase: sort-and-sweep along x over the colliders' bounds, keeping last frame's order so
// the sort is nearly free when little moved. Only pairs that include a trigger are reported,
// because two solid colliders have nothing to tell each other.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/shape.h"

namespace grocer {

class BroadPhase {
 public:
  struct Item {
    Aabb bounds;
    bool trigger = false;
    uint32_t id = 0;  ///< caller's index
  };
  struct Candidate {
    uint32_t first, second;  ///< caller's indices
  };

  // Pairs whose bounds overlap and of which at least one is a trigger.
  void Find(const std::vector<Item>& items, std::vector<Candidate>& out);

 private:
  struct Swept {
    float minX, maxX, minY, maxY, minZ, maxZ;
    uint32_t index;  // into the caller's items
    bool trigger;
  };
  std::vector<uint32_t> order_;  // items sorted by min.x, kept between calls
  std::vector<Swept> sorted_;    // their bounds in that order
  std::vector<Swept> activeTriggers_, activeSolids_;
};

}  // namespace grocer
