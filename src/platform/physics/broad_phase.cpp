#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace grocer {

namespace {

// Exactly the same numbers: an item whose bounds are not a number never counts as unchanged.
// Asked for every item every call, and nearly always true: one compare of the six values, which
// SSE's "equal" makes C++'s `==` for floats (not-a-number unequal, 0 equal to -0).
bool SameBounds(const Aabb& a, const Aabb& b) {
#if defined(__SSE2__)
  static_assert(sizeof(Aabb) == 6 * sizeof(float));
  const __m128 low = _mm_cmpeq_ps(_mm_loadu_ps(&a.min.x), _mm_loadu_ps(&b.min.x));
  const __m128 high = _mm_cmpeq_ps(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&a.max.y))),
                                   _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&b.max.y))));
  return _mm_movemask_ps(low) == 0xF && (_mm_movemask_ps(high) & 0x3) == 0x3;
#else
  return a.min.x == b.min.x && a.min.y == b.min.y && a.min.z == b.min.z && a.max.x == b.max.x &&
         a.max.y == b.max.y && a.max.z == b.max.z;
#endif
}

}  // namespace

void BroadPhase::Find(const std::vector<Item>& items, std::vector<Candidate>& out) {
  FindPairs(items, out);
  lastItems_ = items;
}

void BroadPhase::Find(std::vector<Item>&& items, std::vector<Candidate>& out) {
  FindPairs(items, out);
  lastItems_.swap(items);
}

void BroadPhase::FindPairs(const std::vector<Item>& items, std::vector<Candidate>& out) {
  out.clear();
  Sort(items);
  MatchLastCall(items);
  if (movedList_.size() < kFewMoved)
    PairFewMoved(items, out);
  else
    Sweep(items, out);
  if (movedList_.size() < items.size()) AddLastCallsPairs(out);  // else none stayed
  lastPairs_ = out;
}

void BroadPhase::Sort(const std::vector<Item>& items) {
  const uint32_t n = static_cast<uint32_t>(items.size());
  // Keep last call's order when the item count is the same (the usual frame), else start over.
  const bool fresh = order_.size() != n;
  if (fresh) {
    order_.resize(n);
    for (uint32_t i = 0; i < n; ++i) order_[i] = i;
  }
  // Each item's key is read once, into a packed list in last call's order that the sort moves
  // about: its comparisons then read neighbouring entries rather than items all over the list.
  // Broken bounds (not a number) go last: a strict order, so one broken collider cannot leave the
  // others out of order and hide their contacts.
  keyed_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    float x = items[order_[i]].bounds.min.x;
    keyed_[i] = {x == x ? x : std::numeric_limits<float>::infinity(), order_[i]};
  }
  // Insertion sort: close to linear when the order barely changed since the last frame. When the
  // colliders changed (their indices then mean other colliders) it would go quadratic: past a
  // few moves per item a full sort takes over.
  bool sorted = !fresh;
  const size_t mostMoves = static_cast<size_t>(n) * 8;
  size_t moves = 0;
  for (uint32_t i = 1; sorted && i < n; ++i) {
    const Keyed moving = keyed_[i];
    uint32_t j = i;
    while (j > 0 && keyed_[j - 1].key > moving.key) {
      keyed_[j] = keyed_[j - 1];
      --j;
      if (++moves > mostMoves) sorted = false;
    }
    keyed_[j] = moving;
  }
  if (!sorted) std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  rank_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    order_[i] = keyed_[i].index;
    rank_[order_[i]] = i;
  }
}

void BroadPhase::MatchLastCall(const std::vector<Item>& items) {
  const uint32_t n = static_cast<uint32_t>(items.size());
  const uint32_t last = static_cast<uint32_t>(lastItems_.size());
  moved_.resize(n);
  nowOf_.assign(last, kNew);
  movedList_.resize(n);
  // Through plain pointers: the byte stores into moved_ may alias anything, so the compiler
  // would otherwise load every vector's data again for each item.
  const Item* now = items.data();
  const Item* then = lastItems_.data();
  uint8_t* moved = moved_.data();
  uint32_t* nowOf = nowOf_.data();
  uint32_t* movedList = movedList_.data();
  uint32_t movedCount = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const Item& item = now[i];
    const uint32_t was = item.previous;
    bool kept = was < last && nowOf[was] == kNew;
    if (kept) {
      const Item& old = then[was];
      kept = (old.trigger == item.trigger) & (old.hears == item.hears) & SameBounds(old.bounds, item.bounds);
    }
    moved[i] = !kept;
    if (!kept) {
      movedList[movedCount++] = i;
      continue;
    }
    nowOf[was] = i;
  }
  movedList_.resize(movedCount);
}

void BroadPhase::PackInSweepOrder(const std::vector<Item>& items) {
  // The pairing reads the bounds in sweep order from one packed array, and tests overlaps without
  // branches: which pairs overlap is as good as random, so a branch would mostly guess wrong.
  const uint32_t n = static_cast<uint32_t>(items.size());
  sorted_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const Item& item = items[order_[i]];
    sorted_[i] = {item.bounds.min.x,
                  item.bounds.max.x,
                  {item.bounds.min.y, -item.bounds.max.y, item.bounds.min.z, -item.bounds.max.z},
                  order_[i],
                  KindOf(item)};
  }
}

BroadPhase::Reach BroadPhase::ReachOf(const Swept& item) {
  return {{-item.yz[1], -item.yz[0], -item.yz[3], -item.yz[2]}};
}

// Two boxes overlap in y and z when each one's min is at most the other's max. `a >= b` is
// `-a <= -b` exactly (a sign flip rounds nothing; not-a-number fails both, and 0 and -0 compare
// equal either way), so the four tests are one four-lane compare of the packed values.
bool BroadPhase::OverlapsYZ(const Reach& reach, const Swept& other) {
#if defined(__SSE2__)
  __m128 within = _mm_cmple_ps(_mm_loadu_ps(other.yz), _mm_loadu_ps(reach.lanes));
  return _mm_movemask_ps(within) == 0xF;
#else
  return (other.yz[0] <= reach.lanes[0]) & (other.yz[1] <= reach.lanes[1]) & (other.yz[2] <= reach.lanes[2]) &
         (other.yz[3] <= reach.lanes[3]);
#endif
}

[[gnu::always_inline]] inline void BroadPhase::Scan(ActiveList& active, const Swept& item, const Reach& reach) {
  for (size_t k = 0; k < active.size;) {
    if (active.slots[k].maxX < item.minX) {
      active.slots[k] = active.slots[--active.size];
    } else {
      ++k;
    }
  }
  // Which pairs overlap is as good as random: each one is written, and counted by the test's
  // answer, so no branch guesses wrong.
  const size_t kept = active.size;
  swept_.MakeRoom(kept);
  Candidate* pairs = swept_.slots.data();
  size_t found = swept_.size;
  for (size_t k = 0; k < kept; ++k) {
    pairs[found] = {active.slots[k].index, item.index};
    found += OverlapsYZ(reach, active.slots[k]);
  }
  swept_.size = found;
}

void BroadPhase::PairFewMoved(const std::vector<Item>& items, std::vector<Candidate>& out) {
  PackInSweepOrder(items);
  const uint32_t n = static_cast<uint32_t>(sorted_.size());
  // The sweep's own test, for each pair with a moved item: the earlier item still reaches the
  // later one's start along x (else the sweep would have dropped it), and they overlap in y, z.
  for (uint32_t i : movedList_) {
    const uint32_t at = rank_[i];
    const Swept& mover = sorted_[at];
    const Reach reach = ReachOf(mover);
    for (uint32_t k = 0; k < at; ++k) {
      const Swept& early = sorted_[k];
      // A pair of two moved items is taken from the earlier one, below.
      if (moved_[early.index] || !KindsPair(mover.kind, early.kind)) continue;
      if (!(early.maxX < mover.minX) & OverlapsYZ(reach, early)) out.push_back({early.index, mover.index});
    }
    for (uint32_t k = at + 1; k < n; ++k) {
      const Swept& late = sorted_[k];
      if (mover.maxX < late.minX) break;  // so does every later item: they start further on
      if (!KindsPair(mover.kind, late.kind)) continue;
      if (OverlapsYZ(reach, late)) out.push_back({mover.index, late.index});
    }
  }
}

void BroadPhase::Sweep(const std::vector<Item>& items, std::vector<Candidate>& out) {
  PackInSweepOrder(items);
  const uint32_t n = static_cast<uint32_t>(sorted_.size());
  // The active lists are copied whole, so each item's scan reads one short packed array. Pairs
  // of two unmoved items are last call's, so an item that did not move only joins its list: a
  // moved item pairs with the earlier ones there, and looks ahead for the later ones itself.
  for (uint8_t k = 0; k < kKinds; ++k) {
    movedLists_[k].Start(n);
    stillLists_[k].Start(n);
  }
  swept_.size = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const Swept& item = sorted_[i];
    if (!moved_[item.index]) {
      stillLists_[item.kind].Add(item);
      continue;
    }
    const Reach reach = ReachOf(item);
    for (uint8_t k = 0; k < kKinds; ++k) {
      if (!KindsPair(item.kind, k)) continue;
      if (movedLists_[k].size) Scan(movedLists_[k], item, reach);
      if (stillLists_[k].size) Scan(stillLists_[k], item, reach);
    }
    PairLaterStill(i, reach);
    movedLists_[item.kind].Add(item);
  }
  out.insert(out.end(), swept_.slots.begin(), swept_.slots.begin() + static_cast<ptrdiff_t>(swept_.size));
}

void BroadPhase::PairLaterStill(uint32_t at, const Reach& reach) {
  // The items after it along x that it still reaches, as the sweep would meet them (they start
  // further on, so the first it does not reach ends the look).
  const Swept& mover = sorted_[at];
  const uint32_t n = static_cast<uint32_t>(sorted_.size());
  for (uint32_t k = at + 1; k < n; ++k) {
    const Swept& late = sorted_[k];
    if (mover.maxX < late.minX) break;
    if (moved_[late.index] || !KindsPair(mover.kind, late.kind)) continue;
    swept_.MakeRoom(1);
    swept_.slots[swept_.size] = {mover.index, late.index};
    swept_.size += OverlapsYZ(reach, late);
  }
}

void BroadPhase::AddLastCallsPairs(std::vector<Candidate>& out) const {
  for (const Candidate& pair : lastPairs_) {
    const uint32_t a = nowOf_[pair.first], b = nowOf_[pair.second];
    if (a == kNew || b == kNew) continue;
    // Oriented by this call's sweep order, as the sweep would report it.
    out.push_back(rank_[a] < rank_[b] ? Candidate{a, b} : Candidate{b, a});
  }
}

}  // namespace grocer
