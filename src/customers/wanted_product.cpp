/*
 * Draws a customer's shopping list and shows what it wants at the moment. GetTargets picks a
 * length, then lets the shared weighted draw choose lines from the current demand level, with this
 * class supplying the random numbers. The display has two states, product icon with count or buy
 * icon: BuySetImage enters the second, ActiveAgain returns to the first, and showingBuy records
 * which one holds.
 */
#include "customers/wanted_product.h"

#include <nlohmann/json.hpp>

#include "customers/customer_produck_control.h"
#include "platform/component_type.h"
#include "platform/random.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "products/shelves_manager.h"

namespace grocer {

double RandomUnitExclusive() {
  // The integer range leaves out its upper end, so the largest result is (2^24 - 1) / 2^24, just
  // under 1, and a double holds every step exactly.
  constexpr int kSteps = 1 << 24;
  return static_cast<double>(Random::Range(0, kSteps)) / kSteps;
}

void WantedProduct::Start() {
  if (buyIcon) buyIcon->gameObject().SetActive(false);
}

std::vector<TargetInfo> WantedProduct::GetTargets() {
  CustomerProduckControl* demand = CustomerProduckControl::Instance();
  if (!demand) return {};
  const std::vector<TargetInfo>& level = demand->CurrentLevel();
  int n = static_cast<int>(level.size());
  // The upper end is exclusive, hence n + 1. For a level of 6 lines the draw is 1 to 6, and 5 and
  // 6 are cut to 4.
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
  if (watedValue) watedValue->SetText(valueText);
  // For an unchanged type only the number is refreshed. The flag lets the first call through even
  // if iconType already equals the requested type.
  if (iconType == shelveType && iconShown_) return;
  iconType = shelveType;
  iconShown_ = true;
  if (!iconImage) return;
  ShelvesManager* shelves = ShelvesManager::Instance();
  iconImage->SetSprite(shelves ? shelves->IconOf(shelveType) : std::string());
}

void WantedProduct::BuySetImage() {
  showingBuy = true;
  if (watedValue) watedValue->gameObject().SetActive(false);
  if (iconImage) iconImage->gameObject().SetActive(false);
  if (buyIcon) buyIcon->gameObject().SetActive(true);
}

void WantedProduct::ActiveAgain() {
  showingBuy = false;
  if (watedValue) watedValue->gameObject().SetActive(true);
  if (iconImage) iconImage->gameObject().SetActive(true);
  if (buyIcon) buyIcon->gameObject().SetActive(false);
}

void WantedProduct::Describe(nlohmann::json& out) const {
  // Built from the stored text and type, so the state is reported even when no text or image is
  // attached.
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
