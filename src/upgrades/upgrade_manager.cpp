#include "upgrades/upgrade_manager.h"

#include "core/economy_manager.h"
#include "platform/component_type.h"
#include "platform/haptics.h"

namespace grocer {

void UpgradeManager::Awake() {
  upgrades.clear();
  for (BaseUpgrade* upgrade : GetComponentsInChildren<BaseUpgrade>()) {
    upgrades.emplace_back(upgrade);
    upgrade->OnUpgrade.Add(this, &UpgradeManager::UpdateUpgrades);
    upgrade->OnUpgrade.Add(this, &UpgradeManager::AddSoundAndVibration);
  }
  if (EconomyManager* economy = EconomyManager::Instance())
    economy->OnChangeCurrency.Add(this, &UpgradeManager::UpdateUpgrades);
}

void UpgradeManager::UpdateUpgrades() {
  for (auto& upgrade : upgrades)
    if (upgrade) upgrade->SetButton();
}

void UpgradeManager::AddSoundAndVibration() {
  ++purchaseFeedbacks;
  Haptics::Play(HapticPulse::Soft);
}

}  // namespace grocer

using grocer::UpgradeManager;
GROCER_COMPONENT(UpgradeManager, t) { t.ExecutionOrder(UpgradeManager::kExecutionOrder); }
