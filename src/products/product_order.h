// ProductOrder: the order board by the delivery area. Its buttons stay hidden until the board's
// call pad has been filled, then grow in one after another; each orders the next delivery's
// crates of one product type (the scene wires a button to Order with its type).
#pragma once

#include <vector>

#include "core/shared_types.h"
#include "core/singleton.h"

namespace grocer {

class ProductOrder : public Singleton<ProductOrder> {
 public:
  static constexpr float kGrowSeconds = 0.25f;  ///< each button's grow and fade
  static constexpr float kStagger = 0.15f;      ///< seconds between two buttons

  std::vector<Ref<GameObject>> buttons;
  float targetScale = 1;  ///< the buttons' shown scale

  void Start() override;
  void OpenProducts();
  Routine ScaleUp(bool active);
  // The next delivery brings crates of `type`.
  void Order(ShelveType type);
};

}  // namespace grocer
