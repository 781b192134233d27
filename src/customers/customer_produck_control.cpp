/*
 * Keeps the current demand level and hands out its shopping lines. IncreaseProductLevel decides
 * when the level rises and fills in the next level's types, so the index and the table move on
 * together.
 */
#include "customers/customer_produck_control.h"

#include "platform/component_type.h"

namespace grocer {

void CustomerProduckControl::IncreaseProduct(ShelveType shelveType) {
  target = IncreaseProductLevel(targetProducts, target, shelveType);
}

const std::vector<TargetInfo>& CustomerProduckControl::CurrentLevel() const {
  // A static list, so that the returned reference stays valid when the index is out of range.
  static const std::vector<TargetInfo> kNone;
  if (target < 0 || target >= static_cast<int>(targetProducts.size())) return kNone;
  return targetProducts[static_cast<size_t>(target)].targetInfos;
}

}  // namespace grocer

using grocer::CustomerProduckControl;
GROCER_COMPONENT(CustomerProduckControl, t) {
  t.Field("target", &CustomerProduckControl::target);
  t.Field("targetProducts", &CustomerProduckControl::targetProducts);
  t.Method("IncreaseProduct", &CustomerProduckControl::IncreaseProduct);
}
