// BroadPhase: sort-and-sweep along x over the colliders' bounds, keeping last frame's order so
// the sort is nearly free when little moved. Only pairs that include a trigger and a side that
// listens are reported, because two solid colliders, or two that nobody on either side hears,
// have nothing to tell each other. Most of a store stands still:
// pairs of two items that did not change since the last call are taken from its answer, and the
// sweep looks only for pairs with an item that moved.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/shape.h"

namespace grocer {

class BroadPhase {
 public:
  static constexpr uint32_t kNew = UINT32_MAX;
  struct Item {
    Aabb bounds;
    bool trigger = false;
    uint32_t id = 0;  ///< caller's index
    // The same collider's place in the previous call's items, or kNew. When its bounds and
    // trigger flag are also the same as then (compared here), its pairs with other such items
    // are last call's.
    uint32_t previous = kNew;
    bool hears = true;  ///< something on its side listens to its contacts
  };
  struct Candidate {
    uint32_t first, second;  ///< caller's indices
  };

  // Pairs whose bounds overlap, of which at least one is a trigger and at least one hears, each once, the one
  // earlier in the sweep first (in no particular order otherwise).
  void Find(const std::vector<Item>& items, std::vector<Candidate>& out);
  // The same, keeping `items` for the next call without a copy: `items` is left with the
  // storage of an earlier call, to be cleared and refilled by the caller.
  void Find(std::vector<Item>&& items, std::vector<Candidate>& out);

 private:
  struct Swept {
    float minX, maxX;
    // minY, -maxY, minZ, -maxZ: with the other item's maxY, -minY, maxZ, -minZ (its Reach) one
    // four-lane "less or equal" tests both axes (see OverlapsYZ).
    float yz[4];
    uint32_t index;  // into the caller's items
    uint8_t kind;    // KindOf its item
  };
  // Trigger and hearing flags as two bits: two kinds pair when either has each bit.
  static constexpr uint8_t kTrigger = 2, kHears = 1, kKinds = 4;
  static uint8_t KindOf(const Item& item) {
    return static_cast<uint8_t>((item.trigger ? kTrigger : 0) | (item.hears ? kHears : 0));
  }
  static bool KindsPair(uint8_t a, uint8_t b) { return (a | b) == (kTrigger | kHears); }
  struct Reach {
    float lanes[4];
  };
  void FindPairs(const std::vector<Item>& items, std::vector<Candidate>& out);
  void Sort(const std::vector<Item>& items);
  void MatchLastCall(const std::vector<Item>& items);
  // With this few moved items, pairing each with every item is cheaper than a sweep.
  static constexpr size_t kFewMoved = 8;
  void PairFewMoved(const std::vector<Item>& items, std::vector<Candidate>& out);
  void PackInSweepOrder(const std::vector<Item>& items);
  static Reach ReachOf(const Swept& item);
  static bool OverlapsYZ(const Reach& reach, const Swept& other);

  void Sweep(const std::vector<Item>& items, std::vector<Candidate>& out);
  void PairLaterStill(uint32_t at, const Reach& reach);  // `at`: a moved item's place in sorted_
  void AddLastCallsPairs(std::vector<Candidate>& out) const;

  std::vector<uint32_t> order_;  // items sorted by min.x, kept between calls
  struct Keyed {
    float key;  // min.x, or infinity when that is not a number
    uint32_t index;
  };
  std::vector<Keyed> keyed_;  // order_ with each item's key, while sorting
  std::vector<uint32_t> rank_;   // each item's place in order_
  std::vector<Swept> sorted_;    // their bounds in that order
  std::vector<uint8_t> moved_;   // per item: new or changed since the last call
  std::vector<uint32_t> movedList_;  // those items
  std::vector<uint32_t> nowOf_;  // per item of the last call: its index now if unchanged, else kNew
  std::vector<Item> lastItems_;
  std::vector<Candidate> lastPairs_;  // last call's answer, as indices into lastItems_
  // Earlier items the sweep may still pair with, by kind and whether they moved. Room
  // for every item is made once a call, so adding one is a plain store.
  struct ActiveList {
    std::vector<Swept> slots;
    size_t size = 0;
    void Start(size_t room) {
      if (slots.size() < room) slots.resize(room);
      size = 0;
    }
    void Add(const Swept& item) { slots[size++] = item; }
  };
  ActiveList movedLists_[kKinds], stillLists_[kKinds];
  // The sweep's pairs, written past their count before the test decides whether they count.
  struct PairBuffer {
    std::vector<Candidate> slots;
    size_t size = 0;
    void MakeRoom(size_t more) {
      if (slots.size() < size + more) slots.resize(std::max(slots.size() * 2, size + more + 64));
    }
  };
  PairBuffer swept_;
  // Drops the items that end before `item` begins along x, then pairs it with the rest. Built
  // into the sweep's loop (it runs up to eight times per moved item, every frame).
  void Scan(ActiveList& active, const Swept& item, const Reach& reach);
};

}  // namespace grocer
