#include "platform/haptics.h"

#include "platform/engine.h"

namespace grocer {

namespace {
struct State {
  bool enabled = true;
  std::vector<HapticPulse> played;
};
State& S() {
  static State s;
  static bool hooked = [] {
    Engine::AddResetHook([] { S() = State{}; });
    return true;
  }();
  (void)hooked;
  return s;
}
}  // namespace

void Haptics::Play(HapticPulse pulse) {
  if (!S().enabled) return;
  if (S().played.size() > 1000) S().played.clear();
  S().played.push_back(pulse);
  if (Rumble()) {
    switch (pulse) {
      case HapticPulse::Soft: Rumble()(0.25f, 40); break;
      case HapticPulse::Rigid: Rumble()(0.5f, 60); break;
      case HapticPulse::Heavy: Rumble()(1.0f, 90); break;
    }
  }
}

void Haptics::SetEnabled(bool on) { S().enabled = on; }
bool Haptics::Enabled() { return S().enabled; }
const std::vector<HapticPulse>& Haptics::Played() { return S().played; }
void Haptics::ClearPlayed() { S().played.clear(); }

std::function<void(float, int)>& Haptics::Rumble() {
  static std::function<void(float, int)> fn;
  return fn;
}

}  // namespace grocer
