// WantedProduct: the badge above a customer's head. It draws the customer's shopping list from
// the current demand level, shows the product type the customer is after with the count still
// needed, and switches to the checkout icon once the list is done.
#pragma once

#include <string>
#include <vector>

#include "customers/target_info.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

class Image;
class Text;

class WantedProduct : public Component {
 public:
  Ref<Image> iconImage;  ///< the wanted product's icon
  Ref<Image> buyIcon;    ///< shown once the list is done
  Ref<Text> watedValue;  ///< the count still needed

  // What the badge shows now (the label and icon follow these).
  std::string valueText;
  ShelveType iconType = ShelveType::Disable;
  bool showingBuy = false;

  void Start() override;

  // A new shopping list from the current demand level: 1 to 4 lines, weighted.
  std::vector<TargetInfo> GetTargets();
  std::vector<TargetInfo> SelectWeightedRandomRewards(const std::vector<TargetInfo>& targetInfos, int count);

  void UpdateVaribles(int targetCount, ShelveType shelveType);
  void BuySetImage();
  void ActiveAgain();

  void Describe(nlohmann::json& out) const override;

 private:
  bool iconShown_ = false;
};

// A uniform draw in [0, 1) (the engine's Value() may return 1).
double RandomUnitExclusive();

}  // namespace grocer
