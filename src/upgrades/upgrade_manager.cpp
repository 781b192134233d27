#include "upgrades/upgrade_manager.h"

#include "core/economy_manager.h"
#include "core/income_modifiers.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/component_type.h"
#include "platform/haptics.h"
#include "upgrades/upgrade_kinds.h"

namespace grocer {

namespace {
// Income is multiplied by the profit upgrade of the scene the economy starts in.
const bool kIncomeReadsProfitUpgrade = [] {
  IncomeModifiers::Hooks().findProfitMultiplier = []() -> IncomeModifiers::Reading {
    UpgradeManager* manager = UpgradeManager::Instance();
    Ref<BaseUpgrade> upgrade(manager ? manager->GetUpgrade<PlayerProfitUpgrade>() : nullptr);
    if (!upgrade) return {};
    return [upgrade] { return upgrade ? upgrade->CurrentValue() : 1.0f; };
  };
  return true;
}();
}  // namespace

void UpgradeManager::Awake() {
  if (!source) source = GetComponent<AudioSource>();
  upgrades.clear();
  for (BaseUpgrade* upgrade : GetComponentsInChildren<BaseUpgrade>()) {
    upgrades.emplace_back(upgrade);
    upgrade->OnUpgrade.Add(this, &UpgradeManager::UpdateUpgrades);
    upgrade->OnUpgrade.Add(this, &UpgradeManager::AddSoundAndVibration);
  }
  // An economy manager must already be reachable here, or balance changes redraw nothing.
  if (EconomyManager* economy = EconomyManager::Instance())
    economy->OnChangeCurrency.Add(this, &UpgradeManager::UpdateUpgrades);
}

void UpgradeManager::UpdateUpgrades() {
  for (auto& upgrade : upgrades)
    if (upgrade) upgrade->SetButton();
}

void UpgradeManager::AddSoundAndVibration() {
  // Counts the call even when no clip is set and nothing is heard.
  ++purchaseFeedbacks;
  if (source && source->clip) source->Play();
  else if (source) source->PlayOneShot(purchaseClip);
  else if (const AudioClip* clip = purchaseClip.get()) Audio::Play(*clip, 1, 1, false, InstanceId());
  Haptics::Play(HapticPulse::Soft);
}

}  // namespace grocer

using grocer::UpgradeManager;
GROCER_COMPONENT(UpgradeManager, t) {
  t.ExecutionOrder(UpgradeManager::kExecutionOrder);
  t.Field("source", &UpgradeManager::source);
  t.Field("purchaseClip", &UpgradeManager::purchaseClip);
}
