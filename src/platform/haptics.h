// Haptics: the short impact pulses the store gives (a pickup, a purchase, a slap). A global
// switch follows the settings; a connected gamepad rumbles, otherwise pulses are only recorded
// (tests read them).
#pragma once

#include <functional>
#include <vector>

namespace grocer {

enum class HapticPulse { Soft, Rigid, Heavy };

class Haptics {
 public:
  static void Play(HapticPulse pulse);
  static void SetEnabled(bool on);
  static bool Enabled();
  static const std::vector<HapticPulse>& Played();
  static void ClearPlayed();
  // Where a pulse is felt (the window sets a gamepad rumble); (strength 0..1, milliseconds).
  static std::function<void(float, int)>& Rumble();
};

}  // namespace grocer
