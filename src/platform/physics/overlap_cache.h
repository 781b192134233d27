// OverlapCache: the exact shape test's recent answers, by the pair of shapes they were asked
// for. Most of the store stands still (shelves, their zones, tills, money piles), so most pairs
// the broad phase hands the physics step each frame are the same two shapes as a frame ago:
// their answer is looked up instead of running the box or capsule test again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace grocer {

class OverlapCache {
 public:
  // Shapes are named by stamps that are never reused (see Collider::shapeStamp), so a stored
  // answer stays exact for as long as it is kept. The order of the two matters: the test is
  // asked with its arguments in that order.
  static constexpr int kUnknown = -1;
  // The answer stored for `first` then `second` at this or the last step (0 or 1), or kUnknown.
  // A found answer is kept for the next step too.
  int Recall(uint64_t first, uint64_t second);
  void Keep(uint64_t first, uint64_t second, bool overlap);

  // Starts a step in which up to `pairs` pairs may be kept (none: nothing is kept or found);
  // answers not used in the last step are dropped.
  void BeginStep(size_t pairs);
  void Clear();

 private:
  struct Entry {
    uint64_t first = 0, second = 0;
    uint64_t step = 0;  // the last step that used it; 0: empty
    bool overlap = false;
  };
  static constexpr size_t kProbes = 8;  // a pair not found within this many slots is tested again
  size_t SlotOf(uint64_t first, uint64_t second) const;
  bool Usable(const Entry& e) const { return e.step + 1 >= step_; }

  std::vector<Entry> slots_;  // open addressing, size a power of two
  uint64_t step_ = 1;
};

}  // namespace grocer
