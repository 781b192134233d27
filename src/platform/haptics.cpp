#include "platform/haptics.h"

#include "platform/engine.h"

namespace grocer {

namespace {
struct HapticsState : EngineService {
  bool enabled = true;
  std::vector<HapticPulse> played;
  void Reset() override {
    enabled = true;
    played.clear();
  }
};
HapticsState& TheHaptics() {
  static HapticsState& s = Engine::Services().Get<HapticsState>();
  return s;
}
}  // namespace

void Haptics::Play(HapticPulse pulse) {
  if (!TheHaptics().enabled) return;
  // Bounds the record: it holds at most 1001 pulses before starting again from empty.
  if (TheHaptics().played.size() > 1000) TheHaptics().played.clear();
  TheHaptics().played.push_back(pulse);
  if (Rumble()) {
    switch (pulse) {
      case HapticPulse::Soft: Rumble()(0.25f, 40); break;
      case HapticPulse::Rigid: Rumble()(0.5f, 60); break;
      case HapticPulse::Heavy: Rumble()(1.0f, 90); break;
    }
  }
}

void Haptics::SetEnabled(bool on) { TheHaptics().enabled = on; }
bool Haptics::Enabled() { return TheHaptics().enabled; }
const std::vector<HapticPulse>& Haptics::Played() { return TheHaptics().played; }
void Haptics::ClearPlayed() { TheHaptics().played.clear(); }

std::function<void(float, int)>& Haptics::Rumble() {
  static std::function<void(float, int)> fn;
  return fn;
}

}  // namespace grocer
