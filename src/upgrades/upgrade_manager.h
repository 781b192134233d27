// UpgradeManager: collects the store's upgrades when it wakes (before any other component wakes,
// since components fetch their upgrades on waking), hands them out by kind, refreshes every
// button when the balance changes or a level is bought, and plays the purchase feedback.
#pragma once

#include <vector>

#include "core/singleton.h"
#include "platform/audio/audio_clip.h"
#include "upgrades/base_upgrade.h"

namespace grocer {

class AudioSource;

class UpgradeManager : public Singleton<UpgradeManager> {
 public:
  static constexpr int kExecutionOrder = -1000;  ///< wakes first

  std::vector<Ref<BaseUpgrade>> upgrades;  ///< in hierarchy order
  Ref<AudioSource> source;                 ///< plays the purchase sound; the manager's own when unset
  AudioClipRef purchaseClip{"cash"};       ///< played when `source` has no clip of its own, or no source is there
  int purchaseFeedbacks = 0;               ///< purchase sounds played (feedback count)

  void Awake() override;

  template <class T>
  T* GetUpgrade() const {
    for (const auto& u : upgrades)
      if (auto* kind = dynamic_cast<T*>(u.Get())) return kind;
    return nullptr;
  }

  void UpdateUpgrades();
  void AddSoundAndVibration();
};

}  // namespace grocer
