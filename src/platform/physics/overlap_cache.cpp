#include "platform/physics/overlap_cache.h"

namespace grocer {

size_t OverlapCache::SlotOf(uint64_t first, uint64_t second) const {
  uint64_t h = first * 0x9E3779B97F4A7C15ull ^ (second + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>(h >> 32) & (slots_.size() - 1);
}

int OverlapCache::Recall(uint64_t first, uint64_t second) {
  if (slots_.empty()) return kUnknown;
  size_t mask = slots_.size() - 1;
  for (size_t k = 0, at = SlotOf(first, second); k < kProbes; ++k, at = (at + 1) & mask) {
    Entry& e = slots_[at];
    if (e.first == first && e.second == second && Usable(e)) {
      e.step = step_;
      return e.overlap ? 1 : 0;
    }
  }
  return kUnknown;
}

void OverlapCache::Keep(uint64_t first, uint64_t second, bool overlap) {
  if (slots_.empty()) return;
  size_t mask = slots_.size() - 1;
  // Into the first slot no answer of this or the last step holds; when there is none close by
  // the answer is not kept (it is only computed again next time).
  for (size_t k = 0, at = SlotOf(first, second); k < kProbes; ++k, at = (at + 1) & mask) {
    Entry& e = slots_[at];
    if (!Usable(e)) {
      e = {first, second, step_, overlap};
      return;
    }
  }
}

void OverlapCache::BeginStep(size_t pairs) {
  ++step_;
  // At most a quarter full with this and the last step's pairs together; growing drops the
  // answers kept so far, which only costs their tests once more.
  if (pairs == 0) return;
  size_t wanted = 64;
  while (wanted < pairs * 8) wanted *= 2;
  if (slots_.size() < wanted) slots_.assign(wanted, Entry{});
}

void OverlapCache::Clear() {
  slots_.clear();
  step_ = 1;
}

}  // namespace grocer
