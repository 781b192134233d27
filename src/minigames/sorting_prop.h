// SortingProp: one product of the sort puzzle, standing on a spiral. Its kind is its class
// (Chips, Cola, Grape, Juice); its place in the spiral is its depth (local z) in the spiral's
// prop holder, smaller nearer the front.
#pragma once

#include "minigames/sort_rules.h"
#include "platform/component.h"

namespace grocer {

class SortingProp : public Component {
 public:
  static constexpr float kDownHeight = -0.13f;  ///< local height of a prop put down
  static constexpr float kDownSeconds = 0.1f;

  virtual PropKind Kind() const = 0;
  bool Matches(const SortingProp& other) const { return Kind() == other.Kind(); }
  void MoveDownProp();  // back to the put-down height (real time: the store is paused)
};

class Chips : public SortingProp {
 public:
  PropKind Kind() const override { return PropKind::Chips; }
};
class Cola : public SortingProp {
 public:
  PropKind Kind() const override { return PropKind::Cola; }
};
class Grape : public SortingProp {
 public:
  PropKind Kind() const override { return PropKind::Grape; }
};
class Juice : public SortingProp {
 public:
  PropKind Kind() const override { return PropKind::Juice; }
};

}  // namespace grocer
