#include "ui/store_pause.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"
#include "player/player_movement.h"

namespace grocer::StorePause {

namespace {

using Holders = std::uint32_t;  // one bit per PauseHolder

constexpr Holders Bit(PauseHolder who) { return Holders{1} << static_cast<unsigned>(who); }

// A hidden HUD group and what it was like before the first holder hid it.
struct HiddenGroup {
  Ref<CanvasGroup> group;
  Holders holders = 0;
  float alpha = 1;
  bool interactable = true, blocksRaycasts = true;
};

struct Holds {
  Holders time = 0, controls = 0;
  std::vector<HiddenGroup> hud;
};

Holds& State() {
  static Holds holds;
  static const bool hooked = (Engine::AddResetHook([] { State() = Holds{}; }), true);
  (void)hooked;
  return holds;
}

Holders Change(Holders holders, PauseHolder who, bool hold) { return hold ? holders | Bit(who) : holders & ~Bit(who); }

nlohmann::json Names(Holders holders) {
  nlohmann::json names = nlohmann::json::array();
  for (unsigned i = 0; i < 32; ++i)
    if (holders & (Holders{1} << i)) names.push_back(EnumName(static_cast<PauseHolder>(i)));
  return names;
}

Holders HudHolders() {
  Holders all = 0;
  for (const HiddenGroup& hidden : State().hud) all |= hidden.holders;
  return all;
}

}  // namespace

void StopTime(PauseHolder who, bool stop) {
  Holds& holds = State();
  holds.time = Change(holds.time, who, stop);
  Time::timeScale = holds.time ? 0.0f : 1.0f;
}

void HideHud(PauseHolder who, CanvasGroup* hud, bool hide) {
  std::vector<HiddenGroup>& groups = State().hud;
  if (hide) {
    if (!hud) return;
    auto it = std::find_if(groups.begin(), groups.end(), [hud](const HiddenGroup& h) { return h.group.Get() == hud; });
    if (it == groups.end()) {
      groups.push_back({Ref<CanvasGroup>(hud), 0, hud->alpha, hud->interactable, hud->blocksRaycasts});
      it = groups.end() - 1;
    }
    it->holders |= Bit(who);
    // An invisible button must not take the taps meant for what is shown instead.
    hud->SetAlpha(0);
    hud->SetInteractable(false);
    hud->SetBlocksRaycasts(false);
    return;
  }
  for (HiddenGroup& hidden : groups) {
    if (!(hidden.holders & Bit(who))) continue;
    hidden.holders &= ~Bit(who);
    if (hidden.holders || !hidden.group) continue;
    hidden.group->SetAlpha(hidden.alpha > 0 ? hidden.alpha : 1.0f);
    hidden.group->SetInteractable(hidden.interactable);
    hidden.group->SetBlocksRaycasts(hidden.blocksRaycasts);
  }
  std::erase_if(groups, [](const HiddenGroup& h) { return !h.holders || !h.group; });
}

void TakeControls(PauseHolder who, bool take) {
  Holds& holds = State();
  const bool before = holds.controls != 0;
  holds.controls = Change(holds.controls, who, take);
  const bool after = holds.controls != 0;
  // Only a change is passed on: a second holder taking them does not reset the stick again.
  if (before == after) return;
  if (auto* movement = Engine::Instance().scene().FindObjectOfType<PlayerMovement>(true))
    movement->MovementActive(!after);
}

bool TimeStopped() { return State().time != 0; }
bool HudHidden() { return HudHolders() != 0; }
bool ControlsTaken() { return State().controls != 0; }
bool TimeStoppedBy(PauseHolder who) { return (State().time & Bit(who)) != 0; }
bool HudHiddenBy(PauseHolder who) { return (HudHolders() & Bit(who)) != 0; }

nlohmann::json Describe() {
  const Holds& holds = State();
  return {{"time", Names(holds.time)}, {"hud", Names(HudHolders())}, {"controls", Names(holds.controls)}};
}

}  // namespace grocer::StorePause
