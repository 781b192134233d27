#include "platform/physics/query_grid.h"

#include "platform/game_object.h"
#include "platform/physics/collider.h"

namespace grocer {

namespace {

// Bounds are filed a little larger than they are, so that a ray walking the cells with rounding
// errors still meets a collider it grazes at a cell corner.
constexpr float kPadding = 0.01f;  ///< world units
// A collider covering more cells than this (a floor, a long wall) is looked at by every query.
constexpr int kMostCells = 64;
// The grid is laid out again once this many small colliders wandered off it.
constexpr size_t kMostOutside = 16;

bool Finite(const Aabb& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) && std::isfinite(b.max.z);
}

// Too big for cells (or not a place at all): always looked at.
bool Wide(const Aabb& b) {
  constexpr float kCell = QueryGrid::kCellSize;
  return !Finite(b) || ((b.max.x - b.min.x) / kCell + 2) * ((b.max.z - b.min.z) / kCell + 2) > kMostCells;
}

}  // namespace

void QueryGrid::Added(Collider& collider) {
  // Loose until the next query files it: its fields may still be set after it joined.
  Slot slot;
  slot.collider = &collider;
  slots_.push_back(slot);
  loose_.push_back(static_cast<uint32_t>(slots_.size() - 1));
}

void QueryGrid::Removed(uint32_t index) {
  Unfile(index);
  const uint32_t last = static_cast<uint32_t>(slots_.size() - 1);
  if (index != last) {
    Rename(last, index);
    slots_[index] = slots_[last];
  }
  slots_.pop_back();
}

void QueryGrid::Clear() {
  for (Collider* c : touched_) c->gridQueued_ = false;
  *this = QueryGrid();
}

void QueryGrid::Near(const Aabb& box, std::vector<uint32_t>& out) {
  out.clear();
  ForEachNear(box, [&](uint32_t index) { out.push_back(index); });
  std::sort(out.begin(), out.end());
}

void QueryGrid::Touched(Collider& collider) {
  if (collider.gridQueued_) return;
  collider.gridQueued_ = true;
  touched_.push_back(&collider);
}

void QueryGrid::Forget(Collider& collider) {
  if (collider.gridQueued_) std::erase(touched_, &collider);
  collider.gridQueued_ = false;
}

void QueryGrid::Refresh() {
  if (!built_ || strayed_ > strayedAtBuild_ + kMostOutside) Rebuild();
  for (Collider* c : touched_) {
    c->gridQueued_ = false;
    if (c->worldIndex_ >= 0) Refile(static_cast<uint32_t>(c->worldIndex_));
  }
  touched_.clear();
}

void QueryGrid::Rebuild() {
  // Lay the grid over the small colliders as they stand now, one cell of margin around.
  glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const Slot& s : slots_) {
    const Aabb& b = s.collider->bounds();
    if (Wide(b)) continue;
    low = glm::min(low, b.min);
    high = glm::max(high, b.max);
  }
  cells_.clear();
  loose_.clear();
  width_ = depth_ = 0;
  strayed_ = 0;
  if (low.x <= high.x) {
    // Cells of the usual size, or larger ones when the colliders spread farther than they reach.
    const float spread = std::max(high.x - low.x, high.z - low.z);
    cell_ = std::max(kCellSize, spread / (kMostCellsAlong - 4));
    origin_ = glm::vec3(std::floor(low.x / cell_) - 1, 0, std::floor(low.z / cell_) - 1) * cell_;
    width_ = std::min(static_cast<int>((high.x - origin_.x) / cell_) + 2, kMostCellsAlong);
    depth_ = std::min(static_cast<int>((high.z - origin_.z) / cell_) + 2, kMostCellsAlong);
    cells_.resize(static_cast<size_t>(width_) * depth_);
  }
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    slots_[i].place = Place::Loose;
    slots_[i].range = Range{};
    slots_[i].strayed = false;
    File(i);
  }
  built_ = true;
  strayedAtBuild_ = strayed_;  // what even this layout cannot hold does not ask for another
}

QueryGrid::Fit QueryGrid::CellsOf(const Aabb& bounds, Range& range) const {
  if (!Finite(bounds)) return Fit::Wide;
  const float x0 = std::floor((bounds.min.x - kPadding - origin_.x) / cell_);
  const float x1 = std::floor((bounds.max.x + kPadding - origin_.x) / cell_);
  const float z0 = std::floor((bounds.min.z - kPadding - origin_.z) / cell_);
  const float z1 = std::floor((bounds.max.z + kPadding - origin_.z) / cell_);
  if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMostCells) return Fit::Wide;
  if (x0 < 0 || z0 < 0 || x1 >= width_ || z1 >= depth_) return Fit::Outside;
  range = {static_cast<int>(x0), static_cast<int>(z0), static_cast<int>(x1), static_cast<int>(z1)};
  return Fit::Cells;
}

void QueryGrid::Refile(uint32_t index) {
  Slot& s = slots_[index];
  const Aabb& bounds = s.collider->bounds();
  // Most colliders checked once a frame stand as they were filed: the very same shape.
  if (s.collider->shapeStamp_ == s.stamp) return;
  s.stamp = s.collider->shapeStamp_;
  Range range;
  switch (CellsOf(bounds, range)) {
    case Fit::Cells:
      if (s.place == Place::Cells && range == s.range) return;
      break;
    case Fit::Wide:
      if (s.place == Place::Loose && !s.strayed) return;
      break;
    case Fit::Outside:
      if (s.strayed) return;
      break;
  }
  Unfile(index);
  File(index);
}

void QueryGrid::File(uint32_t index) {
  Slot& s = slots_[index];
  Range range;
  const Fit fit = CellsOf(s.collider->bounds(), range);
  s.stamp = s.collider->shapeStamp_;
  if (fit == Fit::Cells) {
    s.place = Place::Cells;
    s.range = range;
    for (int z = range.z0; z <= range.z1; ++z)
      for (int x = range.x0; x <= range.x1; ++x) Cell(x, z).push_back(index);
    return;
  }
  s.place = Place::Loose;
  s.range = Range{};
  loose_.push_back(index);
  // A small collider that left the grid: enough of them and the grid is laid out again.
  if (fit == Fit::Outside) {
    s.strayed = true;
    ++strayed_;
  }
}

void QueryGrid::Unfile(uint32_t index) {
  Slot& s = slots_[index];
  auto drop = [index](std::vector<uint32_t>& list) {
    auto it = std::find(list.begin(), list.end(), index);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  };
  if (s.place == Place::Cells) {
    for (int z = s.range.z0; z <= s.range.z1; ++z)
      for (int x = s.range.x0; x <= s.range.x1; ++x) drop(Cell(x, z));
  } else {
    drop(loose_);
  }
  if (s.strayed) --strayed_;
  s.strayed = false;
  s.place = Place::Loose;
  s.range = Range{};
}

void QueryGrid::Rename(uint32_t from, uint32_t to) {
  const Slot& s = slots_[from];
  auto rename = [&](std::vector<uint32_t>& list) { std::replace(list.begin(), list.end(), from, to); };
  if (s.place == Place::Cells) {
    for (int z = s.range.z0; z <= s.range.z1; ++z)
      for (int x = s.range.x0; x <= s.range.x1; ++x) rename(Cell(x, z));
  } else {
    rename(loose_);
  }
}

uint32_t QueryGrid::NextMark() {
  if (++mark_ == 0) {
    for (Slot& s : slots_) s.mark = 0;
    mark_ = 1;
  }
  return mark_;
}

}  // namespace grocer
