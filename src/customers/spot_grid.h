// SpotGrid: the shoppers' bodies sorted into floor cells, so that asking whether a spot is taken
// looks only at the bodies standing near it instead of at every shopper in the store. A customer
// asks up to eleven times a frame (its target and ten spots nearby).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/shape.h"

namespace grocer {

class SpotGrid {
 public:
  static constexpr float kCell = 1;  ///< world units: the side of a floor cell

  void Clear();
  // One body, of `owner` (any pointer that tells shoppers apart). The grid keeps the shape's
  // address: it must stay until the grid is cleared.
  void Add(const Shape& body, const void* owner);
  // Whether a body of another owner than `except` shares a point with `probe`.
  bool Overlaps(const Shape& probe, const void* except) const;
  // The same answer from testing every body, one by one.
  bool OverlapsAny(const Shape& probe, const void* except) const;
  size_t size() const { return bodies_.size(); }

 private:
  struct Body {
    const Shape* shape;
    const void* owner;
  };
  struct Entry {
    int64_t cell;
    uint32_t body;
    bool operator<(const Entry& o) const { return cell < o.cell || (cell == o.cell && body < o.body); }
  };
  static int32_t CellOf(float coordinate);
  static int64_t Key(int32_t x, int32_t z);
  void Sort() const;

  std::vector<Body> bodies_;
  mutable std::vector<Entry> entries_;  // sorted by cell when a question comes
  mutable bool sorted_ = true;
};

}  // namespace grocer
