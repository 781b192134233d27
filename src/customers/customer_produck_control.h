// CustomerProduckControl: the store's shopping demand. It holds the demand table (one level per
// step of the product range) and the current level, which rises each time a shelf of a new
// product type opens; the level also sets how many customers may come in at once.
#pragma once

#include <vector>

#include "core/singleton.h"
#include "customers/target_info.h"

namespace grocer {

class CustomerProduckControl : public Singleton<CustomerProduckControl> {
 public:
  int target = 0;  ///< index of the current demand level; not saved, rebuilt as shelf zones start
  std::vector<grocer::TargetProducts> targetProducts;  ///< the demand table, one entry per level

  int TargetProducts() const { return target; }
  void SetTargetProducts(int value) { target = value; }

  // A shelf zone reports its product type (when it starts bought, and when it is bought).
  void IncreaseProduct(ShelveType shelveType);

  // The lines of the current level (empty when the table has no such level).
  const std::vector<TargetInfo>& CurrentLevel() const;
};

}  // namespace grocer
