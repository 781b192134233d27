#include "customers/spot_grid.h"

#include <algorithm>
#include <cmath>

namespace grocer {

int32_t SpotGrid::CellOf(float coordinate) { return static_cast<int32_t>(std::floor(coordinate / kCell)); }

int64_t SpotGrid::Key(int32_t x, int32_t z) {
  return (static_cast<int64_t>(x) << 32) | static_cast<int64_t>(static_cast<uint32_t>(z));
}

void SpotGrid::Clear() {
  bodies_.clear();
  entries_.clear();
  sorted_ = true;
}

void SpotGrid::Add(const Shape& body, const void* owner) {
  const auto index = static_cast<uint32_t>(bodies_.size());
  bodies_.push_back({&body, owner});
  const Aabb& b = body.bounds;
  for (int32_t x = CellOf(b.min.x); x <= CellOf(b.max.x); ++x)
    for (int32_t z = CellOf(b.min.z); z <= CellOf(b.max.z); ++z) entries_.push_back({Key(x, z), index});
  sorted_ = false;
}

void SpotGrid::Sort() const {
  if (sorted_) return;
  std::sort(entries_.begin(), entries_.end());
  sorted_ = true;
}

bool SpotGrid::Overlaps(const Shape& probe, const void* except) const {
  Sort();
  const Aabb& b = probe.bounds;
  for (int32_t x = CellOf(b.min.x); x <= CellOf(b.max.x); ++x)
    for (int32_t z = CellOf(b.min.z); z <= CellOf(b.max.z); ++z) {
      auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{Key(x, z), 0});
      for (; it != entries_.end() && it->cell == Key(x, z); ++it) {
        const Body& body = bodies_[it->body];
        if (body.owner != except && body.shape->bounds.Overlaps(b) && ShapesOverlap(probe, *body.shape)) return true;
      }
    }
  return false;
}

bool SpotGrid::OverlapsAny(const Shape& probe, const void* except) const {
  for (const Body& body : bodies_)
    if (body.owner != except && ShapesOverlap(probe, *body.shape)) return true;
  return false;
}

}  // namespace grocer
