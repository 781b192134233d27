#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <limits>

namespace grocer {

namespace {

// Exactly the same numbers: an item whose bounds are not a number never counts as unchanged.
bool SameBounds(const Aabb& a, const Aabb& b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.min.z == b.min.z && a.max.x == b.max.x &&
         a.max.y == b.max.y && a.max.z == b.max.z;
}

}  // namespace

void BroadPhase::Find(const std::vector<Item>& items, std::vector<Candidate>& out) {
  out.clear();
  Sort(items);
  MatchLastCall(items);
  if (movedList_.size() < kFewMoved)
    PairFewMoved(items, out);
  else
    Sweep(items, out);
  if (movedList_.size() < items.size()) AddLastCallsPairs(out);  // else none stayed
  lastItems_ = items;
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
  rank_.resize(n);
  for (uint32_t i = 0; i < n; ++i) rank_[order_[i]] = i;
}

void BroadPhase::MatchLastCall(const std::vector<Item>& items) {
  moved_.assign(items.size(), 1);
  nowOf_.assign(lastItems_.size(), kNew);
  movedList_.clear();
  for (uint32_t i = 0; i < items.size(); ++i) {
    const uint32_t then = items[i].previous;
    const bool kept = then < lastItems_.size() && nowOf_[then] == kNew &&
                      lastItems_[then].trigger == items[i].trigger && SameBounds(lastItems_[then].bounds, items[i].bounds);
    if (!kept) {
      movedList_.push_back(i);
      continue;
    }
    moved_[i] = 0;
    nowOf_[then] = i;
  }
}

void BroadPhase::PackInSweepOrder(const std::vector<Item>& items) {
  // The pairing reads the bounds in sweep order from one packed array, and tests overlaps without
  // branches: which pairs overlap is as good as random, so a branch would mostly guess wrong.
  const uint32_t n = static_cast<uint32_t>(items.size());
  sorted_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const Item& item = items[order_[i]];
    sorted_[i] = {item.bounds.min.x, item.bounds.max.x, item.bounds.min.y, item.bounds.max.y,
                  item.bounds.min.z, item.bounds.max.z, order_[i], item.trigger};
  }
}

bool BroadPhase::OverlapsYZ(const Swept& p, const Swept& q) {
  return (p.minY <= q.maxY) & (q.minY <= p.maxY) & (p.minZ <= q.maxZ) & (q.minZ <= p.maxZ);
}

void BroadPhase::PairFewMoved(const std::vector<Item>& items, std::vector<Candidate>& out) {
  PackInSweepOrder(items);
  const uint32_t n = static_cast<uint32_t>(sorted_.size());
  // The sweep's own test, for each pair with a moved item: the earlier item still reaches the
  // later one's start along x (else the sweep would have dropped it), and they overlap in y, z.
  for (uint32_t i : movedList_) {
    const uint32_t at = rank_[i];
    const Swept& mover = sorted_[at];
    for (uint32_t k = 0; k < at; ++k) {
      const Swept& early = sorted_[k];
      // A pair of two moved items is taken from the earlier one, below.
      if (moved_[early.index] || !(mover.trigger || early.trigger)) continue;
      if (!(early.maxX < mover.minX) & OverlapsYZ(mover, early)) out.push_back({early.index, mover.index});
    }
    for (uint32_t k = at + 1; k < n; ++k) {
      const Swept& late = sorted_[k];
      if (mover.maxX < late.minX) break;  // so does every later item: they start further on
      if (!(mover.trigger || late.trigger)) continue;
      if (OverlapsYZ(late, mover)) out.push_back({mover.index, late.index});
    }
  }
}

void BroadPhase::Sweep(const std::vector<Item>& items, std::vector<Candidate>& out) {
  PackInSweepOrder(items);
  const uint32_t n = static_cast<uint32_t>(sorted_.size());
  // The active lists are copied whole, so each item's scan reads one short packed array. An item
  // that did not move is held apart and only scanned for items that did: pairs of two unmoved
  // items are last call's.
  for (ActiveList* list : {&movedTriggers_, &movedSolids_, &stillTriggers_, &stillSolids_}) list->Start(n);
  // Drops the items that end before `item` begins along x, then pairs it with the rest.
  auto scan = [&](ActiveList& active, const Swept& item) {
    for (size_t k = 0; k < active.size;) {
      if (active.slots[k].maxX < item.minX) {
        active.slots[k] = active.slots[--active.size];
      } else {
        ++k;
      }
    }
    for (size_t k = 0; k < active.size; ++k)
      if (OverlapsYZ(item, active.slots[k])) out.push_back({active.slots[k].index, item.index});
  };
  for (uint32_t i = 0; i < n; ++i) {
    const Swept& item = sorted_[i];
    const bool moved = moved_[item.index] != 0;
    if (movedTriggers_.size) scan(movedTriggers_, item);
    if (moved && stillTriggers_.size) scan(stillTriggers_, item);
    if (item.trigger) {
      if (movedSolids_.size) scan(movedSolids_, item);
      if (moved && stillSolids_.size) scan(stillSolids_, item);
      (moved ? movedTriggers_ : stillTriggers_).Add(item);
    } else {
      (moved ? movedSolids_ : stillSolids_).Add(item);
    }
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
