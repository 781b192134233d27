#include "upgrades/upgrade.h"

#include "core/economy_manager.h"
#include "platform/component_type.h"
#include "upgrades/upgrade_button.h"

namespace grocer {

float Upgrade::CostAt(int index) const {
  // A cost list shorter than the levels is a scene mistake; such a level is never affordable.
  if (index < 0 || index >= static_cast<int>(costsList.size())) return 1e30f;
  return costsList[static_cast<size_t>(index)];
}

int WholeCost(float cost) {
  if (!(cost < 2e9f)) return kUnaffordable;  // also NaN
  return cost > 0 ? static_cast<int>(cost) : 0;
}

int Upgrade::NextCost() { return WholeCost(CostAt(Level())); }

void Upgrade::Start() {
  if (upgradeButton) upgradeButton->OnClick.Add(this, &Upgrade::DoUpgrade);
  // A button on a closed tab misses the balance's changes; it catches up when its tab opens.
  if (upgradeButton) upgradeButton->OnShown.Add(this, &Upgrade::SetButton);
  SetButton();
}

bool Upgrade::CheckCost() {
  EconomyManager* economy = EconomyManager::Instance();
  return economy && economy->CanIBuy(NextCost());
}

bool Upgrade::Check() { return Level() < maxLevel && CheckCost(); }

void Upgrade::DropCost() {
  EconomyManager* economy = EconomyManager::Instance();
  const int cost = WholeCost(CostAt(Level() - 1));
  if (economy && cost != kUnaffordable) economy->AddCurrency(-cost);
}

// The upgrade's own step runs before every other listener of OnUpgrade, so they all see the new
// level and the charged balance.
void Upgrade::PurchaseStep() {
  Increase();
  DropCost();
  Check();
  SetButton();
}

void Upgrade::DoUpgrade() {
  if (!Check()) return;
  PurchaseStep();
  OnUpgrade.Invoke();
}

// A level like a bought one, without the charge: the player's speed and the quests hear of it
// at once. At the top level there is nothing to give.
void Upgrade::FreeUpgrade() {
  if (!CheckLevel()) return;
  Increase();
  SetButton();
  OnUpgrade.Invoke();
}

void Upgrade::SetButton() {
  if (!upgradeButton) return;
  UpgradeButton& button = *upgradeButton;
  button.SetHeader(displayName.empty() ? upgradeName : displayName);
  button.SetDescription(description);
  button.SetLevel(Level(), maxLevel);
  if (Level() < maxLevel) button.SetCost(CostAt(Level()));
  else button.SetMax();
  button.SetActive(Check());
}

}  // namespace grocer

using grocer::Upgrade;
GROCER_COMPONENT(Upgrade, t) {
  t.Inherit("BaseUpgrade");
  // Every level that can be bought needs its price: a missing one used to show as a 31-digit cost.
  t.CheckAfterLoad([](const Upgrade& upgrade) -> std::string {
    if (upgrade.costsList.size() >= static_cast<size_t>(std::max(upgrade.maxLevel, 0))) return "";
    return "upgrade '" + upgrade.upgradeName + "': costsList has " + std::to_string(upgrade.costsList.size()) +
           " prices for maxLevel " + std::to_string(upgrade.maxLevel) + "; give one price per level";
  });
  t.Field("upgradeButton", &Upgrade::upgradeButton);
  t.Field("costsList", &Upgrade::costsList);
  t.Method("DoUpgrade", &Upgrade::DoUpgrade);
  t.Method("FreeUpgrade", &Upgrade::FreeUpgrade);
}
