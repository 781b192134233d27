#include "platform/physics/broad_phase.h"

#include <algorithm>

namespace grocer {

void BroadPhase::Find(const std::vector<Item>& items, std::vector<Candidate>& out) {
  out.clear();
  const uint32_t n = static_cast<uint32_t>(items.size());
  // Keep last call's order when the item count is the same (the usual frame), else start over.
  if (order_.size() != n) {
    order_.resize(n);
    for (uint32_t i = 0; i < n; ++i) order_[i] = i;
  }
  // Insertion sort: close to linear when the order barely changed since the last frame.
  for (uint32_t i = 1; i < n; ++i) {
    uint32_t moving = order_[i];
    float key = items[moving].bounds.min.x;
    uint32_t j = i;
    while (j > 0 && items[order_[j - 1]].bounds.min.x > key) {
      order_[j] = order_[j - 1];
      --j;
    }
    order_[j] = moving;
  }

  activeTriggers_.clear();
  activeSolids_.clear();
  auto overlapsYZ = [](const Aabb& p, const Aabb& q) {
    return p.min.y <= q.max.y && q.min.y <= p.max.y && p.min.z <= q.max.z && q.min.z <= p.max.z;
  };
  auto prune = [&](std::vector<uint32_t>& active, float x) {
    for (size_t k = 0; k < active.size();) {
      if (items[active[k]].bounds.max.x < x) {
        active[k] = active.back();
        active.pop_back();
      } else {
        ++k;
      }
    }
  };
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t index = order_[i];
    const Item& item = items[index];
    prune(activeTriggers_, item.bounds.min.x);
    for (uint32_t other : activeTriggers_)
      if (overlapsYZ(item.bounds, items[other].bounds)) out.push_back({other, index});
    if (item.trigger) {
      prune(activeSolids_, item.bounds.min.x);
      for (uint32_t other : activeSolids_)
        if (overlapsYZ(item.bounds, items[other].bounds)) out.push_back({other, index});
      activeTriggers_.push_back(index);
    } else {
      activeSolids_.push_back(index);
    }
  }
}

}  // namespace grocer
