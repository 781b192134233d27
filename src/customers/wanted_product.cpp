#include "customers/wanted_product.h"

#include <nlohmann/json.hpp>

#include "customers/customer_produck_control.h"
#include "platform/component_type.h"
#include "platform/random.h"

namespace grocer {

double RandomUnitExclusive() {
  constexpr int kSteps = 1 << 24;
  return static_cast<double>(Random::Range(0, kSteps)) / kSteps;
}

void WantedProduct::Start() {
  if (buyIcon) buyIcon->SetActive(false);
}

std::vector<TargetInfo> WantedProduct::GetTargets() {
  CustomerProduckControl* demand = CustomerProduckControl::Instance();
  if (!demand) return {};
  const std::vector<TargetInfo>& level = demand->CurrentLevel();
  int n = static_cast<int>(level.size());
  int k = ShoppingListLength(Random::Range(1, n + 1));
  return SelectWeightedRandomRewards(level, k);
}

std::vector<TargetInfo> WantedProduct::SelectWeightedRandomRewards(const std::vector<TargetInfo>& targetInfos,
                                                                   int count) {
  return grocer::SelectWeightedRandomRewards(targetInfos, count, RandomUnitExclusive(),
                                             [](int min, int max) { return Random::Range(min, max); });
}

void WantedProduct::UpdateVaribles(int targetCount, ShelveType shelveType) {
  valueText = std::to_string(targetCount);
  iconType = shelveType;
}

void WantedProduct::BuySetImage() {
  showingBuy = true;
  if (watedValue) watedValue->SetActive(false);
  if (iconImage) iconImage->SetActive(false);
  if (buyIcon) buyIcon->SetActive(true);
}

void WantedProduct::ActiveAgain() {
  showingBuy = false;
  if (watedValue) watedValue->SetActive(true);
  if (iconImage) iconImage->SetActive(true);
  if (buyIcon) buyIcon->SetActive(false);
}

void WantedProduct::Describe(nlohmann::json& out) const {
  out["wanted"] = showingBuy ? std::string("checkout") : valueText + " " + EnumName(iconType);
}

}  // namespace grocer

using grocer::WantedProduct;
GROCER_COMPONENT(WantedProduct, t) {
  t.Field("iconImage", &WantedProduct::iconImage);
  t.Field("buyIcon", &WantedProduct::buyIcon);
  t.Field("watedValue", &WantedProduct::watedValue);
  t.Method("ActiveAgain", &WantedProduct::ActiveAgain);
}
