// QueryGrid: where the physics world's colliders stand on the store's floor, in square cells, so
// a ray cast or a sphere overlap (the customers' basket check and spot test), and the physics
// step for a collider that changed, look only at the colliders near it. It mirrors the world's
// collider list index for index and files again only the colliders it is told moved or changed;
// floors, walls and anything outside the grid are always looked at.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

#include "platform/physics/shape.h"

namespace grocer {

class Collider;

class QueryGrid {
 public:
  static constexpr float kCellSize = 2;  ///< world units, unless the colliders spread wider than the cells reach
  static constexpr int kMostCellsAlong = 256;

  // The world's list changed: `collider` was appended, or the one at `index` left and the last
  // one took its place.
  void Added(Collider& collider);
  void Removed(uint32_t index);
  void Clear();
  // A listed collider moved or changed its shape: the next look files it again.
  void Touched(Collider& collider);
  void Forget(Collider& collider);  // it is being freed

  // Calls `visit(index)` once for each collider whose bounds may touch `box` on the floor (every
  // collider whose bounds do is among them), in no particular order; with `need`, only for those
  // whose mark (see Mark) has all of its bits.
  template <class Visit>
  void ForEachNear(const Aabb& box, Visit visit, uint8_t need = 0);
  // Bits the physics step keeps with each collider, so that its look for a collider's contacts
  // passes over the ones that cannot pair with it without reading them.
  void Mark(uint32_t index, uint8_t bits) { slots_[index].bits = bits; }

  // World indices, ascending, of the colliders whose bounds may touch `box` on the floor: every
  // collider whose bounds do is among them.
  void Near(const Aabb& box, std::vector<uint32_t>& out);

  // Walks the cells a ray crosses, nearest first, and calls `visit(index)` once for each
  // collider filed there; `visit` returns the distance of the nearest hit so far (infinity for
  // none), and the walk stops once no later cell can hold a nearer one.
  template <class Visit>
  void AlongRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Visit visit);

  size_t cellCount() const { return cells_.size(); }

 private:
  enum class Place : uint8_t { Loose, Cells };
  struct Range {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool operator==(const Range&) const = default;
  };
  struct Slot {
    Collider* collider = nullptr;
    uint64_t stamp = 0;  // the collider's shape stamp when it was filed: the same stamp, the same bounds
    Place place = Place::Loose;
    Range range;
    uint32_t mark = 0;     // last query that looked at it
    uint8_t bits = 0;      // see Mark
    bool strayed = false;  // small but loose: it left the grid
  };

  void Refresh();
  void Rebuild();
  void Refile(uint32_t index);
  void File(uint32_t index);
  void Unfile(uint32_t index);
  void Rename(uint32_t from, uint32_t to);
  // Which cells the bounds cover, unless they cover so many that looking at the collider always
  // is cheaper, or lie (partly) off the grid.
  enum class Fit { Cells, Wide, Outside };
  Fit CellsOf(const Aabb& bounds, Range& range) const;
  std::vector<uint32_t>& Cell(int x, int z) { return cells_[static_cast<size_t>(z) * width_ + x]; }
  bool Fresh(uint32_t index);  // first time the current query meets it
  uint32_t NextMark();

  std::vector<Slot> slots_;  // same order as the world's list
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<uint32_t> loose_;  // looked at by every query
  glm::vec3 origin_{0};          // world position of cell (0, 0)'s low corner
  float cell_ = kCellSize;       // world units
  int width_ = 0, depth_ = 0;    // cells along x and z
  size_t strayed_ = 0;           // slots strayed
  size_t strayedAtBuild_ = 0;
  bool built_ = false;
  std::vector<Collider*> touched_;  // to be filed again
  uint32_t mark_ = 0;
};

template <class Visit>
void QueryGrid::ForEachNear(const Aabb& box, Visit visit, uint8_t need) {
  Refresh();
  const uint32_t mark = NextMark();
  auto take = [&](uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.mark == mark || (slot.bits & need) != need) return;
    slot.mark = mark;
    visit(index);
  };
  for (uint32_t index : loose_) take(index);
  if (width_ == 0 || depth_ == 0 || !std::isfinite(box.min.x) || !std::isfinite(box.min.z) ||
      !std::isfinite(box.max.x) || !std::isfinite(box.max.z))
    return;
  // Clamped to the grid: whatever lies beyond it is loose.
  auto clampedCell = [&](float v, float low, int count) {
    float c = std::floor((v - low) / cell_);
    return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(count - 1)));
  };
  if (box.max.x < origin_.x || box.max.z < origin_.z || box.min.x > origin_.x + width_ * cell_ ||
      box.min.z > origin_.z + depth_ * cell_)
    return;
  const int x0 = clampedCell(box.min.x, origin_.x, width_), x1 = clampedCell(box.max.x, origin_.x, width_);
  const int z0 = clampedCell(box.min.z, origin_.z, depth_), z1 = clampedCell(box.max.z, origin_.z, depth_);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      for (uint32_t index : Cell(x, z)) take(index);
}

template <class Visit>
void QueryGrid::AlongRay(const glm::vec3& o, const glm::vec3& d, float maxDistance, Visit visit) {
  Refresh();
  const uint32_t mark = NextMark();
  float best = std::numeric_limits<float>::infinity();
  for (uint32_t index : loose_)
    if (slots_[index].mark != mark) {
      slots_[index].mark = mark;
      best = visit(index);
    }
  if (width_ == 0 || depth_ == 0) return;
  // The stretch of the ray above the grid.
  const float lo[2] = {origin_.x, origin_.z};
  const float hi[2] = {origin_.x + width_ * cell_, origin_.z + depth_ * cell_};
  const float from[2] = {o.x, o.z}, along[2] = {d.x, d.z};
  float t0 = 0, t1 = maxDistance;
  for (int axis = 0; axis < 2; ++axis) {
    if (along[axis] > -1e-9f && along[axis] < 1e-9f) {
      if (from[axis] < lo[axis] || from[axis] > hi[axis]) return;
      continue;
    }
    float a = (lo[axis] - from[axis]) / along[axis], b = (hi[axis] - from[axis]) / along[axis];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return;
  }
  // Cell by cell (a digital differential analyser over x and z).
  int cell[2], step[2];
  float next[2], delta[2];
  const int size[2] = {width_, depth_};
  for (int axis = 0; axis < 2; ++axis) {
    float p = (from[axis] + along[axis] * t0 - lo[axis]) / cell_;
    cell[axis] = std::clamp(static_cast<int>(std::floor(p)), 0, size[axis] - 1);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (along[axis] > 1e-9f) {
      step[axis] = 1;
      next[axis] = (lo[axis] + (cell[axis] + 1) * cell_ - from[axis]) / along[axis];
      delta[axis] = cell_ / along[axis];
    } else if (along[axis] < -1e-9f) {
      step[axis] = -1;
      next[axis] = (lo[axis] + cell[axis] * cell_ - from[axis]) / along[axis];
      delta[axis] = -cell_ / along[axis];
    } else {
      step[axis] = 0;
      next[axis] = kInf;
      delta[axis] = kInf;
    }
  }
  float enter = t0;
  for (;;) {
    // Filed bounds are padded, so a hit lies in a cell entered before it, give or take rounding.
    if (enter > best + 0.02f + 1e-4f * enter) return;
    for (uint32_t index : Cell(cell[0], cell[1]))
      if (slots_[index].mark != mark) {
        slots_[index].mark = mark;
        best = visit(index);
      }
    const int axis = next[0] < next[1] ? 0 : 1;
    enter = next[axis];
    if (!(enter <= t1)) return;  // also ends a ray that runs along no axis
    cell[axis] += step[axis];
    if (cell[axis] < 0 || cell[axis] >= size[axis]) return;
    next[axis] += delta[axis];
  }
}

}  // namespace grocer
