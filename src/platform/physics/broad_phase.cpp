#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <limits>

namespace grocer {

void BroadPhase::Find(const std::vector<Item>& items, std::vector<Candidate>& out) {
  out.clear();
  const uint32_t n = static_cast<uint32_t>(items.size());
  // Keep last call's order when the item count is the same (the usual frame), else start over.
  const bool fresh = order_.size() != n;
  if (fresh) {
    order_.resize(n);
    for (uint32_t i = 0; i < n; ++i) order_[i] = i;
  }
  // Broken bounds (not a number) go last: a strict order, so one broken collider cannot leave the
  // others out of order and hide their contacts.
  auto keyOf = [&items](uint32_t i) {
    float x = items[i].bounds.min.x;
    return x == x ? x : std::numeric_limits<float>::infinity();
  };
  auto byMinX = [&keyOf](uint32_t a, uint32_t b) { return keyOf(a) < keyOf(b); };
  // Insertion sort: close to linear when the order barely changed since the last frame. When the
  // colliders changed (their indices then mean other colliders) it would go quadratic: past a
  // few moves per item a full sort takes over.
  bool sorted = !fresh;
  const size_t mostMoves = static_cast<size_t>(n) * 8;
  size_t moves = 0;
  for (uint32_t i = 1; sorted && i < n; ++i) {
    uint32_t moving = order_[i];
    float key = keyOf(moving);
    uint32_t j = i;
    while (j > 0 && keyOf(order_[j - 1]) > key) {
      order_[j] = order_[j - 1];
      --j;
      if (++moves > mostMoves) sorted = false;
    }
    order_[j] = moving;
  }
  if (!sorted) std::sort(order_.begin(), order_.end(), byMinX);

  // The sweep reads the bounds in sweep order from one packed array, and tests overlaps without
  // branches: which pairs overlap is as good as random, so a branch would mostly guess wrong.
  sorted_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const Item& item = items[order_[i]];
    sorted_[i] = {item.bounds.min.x, item.bounds.max.x, item.bounds.min.y, item.bounds.max.y,
                  item.bounds.min.z, item.bounds.max.z, order_[i], item.trigger};
  }
  // The active triggers are copied whole, so each item's scan reads one short packed array.
  activeTriggers_.clear();
  activeSolids_.clear();
  auto overlapsYZ = [](const Swept& p, const Swept& q) {
    return (p.minY <= q.maxY) & (q.minY <= p.maxY) & (p.minZ <= q.maxZ) & (q.minZ <= p.maxZ);
  };
  auto prune = [](std::vector<Swept>& active, float x) {
    for (size_t k = 0; k < active.size();) {
      if (active[k].maxX < x) {
        active[k] = active.back();
        active.pop_back();
      } else {
        ++k;
      }
    }
  };
  for (uint32_t i = 0; i < n; ++i) {
    const Swept& item = sorted_[i];
    prune(activeTriggers_, item.minX);
    for (const Swept& other : activeTriggers_)
      if (overlapsYZ(item, other)) out.push_back({other.index, item.index});
    if (item.trigger) {
      prune(activeSolids_, item.minX);
      for (const Swept& other : activeSolids_)
        if (overlapsYZ(item, other)) out.push_back({other.index, item.index});
      activeTriggers_.push_back(item);
    } else {
      activeSolids_.push_back(item);
    }
  }
}

}  // namespace grocer
