// Upgrade: a BaseUpgrade with a price per level and the panel button that shows and buys it.
// Entry i of costsList is the price of going from level i to level i + 1.
#pragma once

#include <vector>

#include "platform/ref.h"
#include "upgrades/base_upgrade.h"

namespace grocer {

class UpgradeButton;

// A level's price as the affordability test and the charge see it: truncated to whole money
// units; a negative price costs nothing, and one too large for an int (or NaN) is never affordable.
inline constexpr int kUnaffordable = 2147483647;
int WholeCost(float cost);

class Upgrade : public BaseUpgrade {
 public:
  Ref<UpgradeButton> upgradeButton;
  std::vector<float> costsList;  ///< money units per level [needs at least maxLevel entries]

  void Start() override;
  void DoUpgrade() override;
  bool Check();
  bool CheckCost();
  void DropCost();
  void FreeUpgrade();
  void SetButton() override;

  // The price of the next level as the affordability test and the charge see it (truncated).
  int NextCost();

 private:
  void PurchaseStep();
  float CostAt(int index) const;
};

}  // namespace grocer
