// MinigameSpot: a ring on the store floor that opens a mini-game. The player stands on it while
// its disc fills; when full it runs its scene calls (a checkout's ActiveMiniGame, a shelf's or the
// sort puzzle's opener) and goes away for the rest of the run.
#pragma once

#include "platform/component.h"
#include "platform/scene_event.h"

namespace grocer {

class Minigame;

class MinigameSpot : public Component {
 public:
  float fillSpeed = 1;         ///< fill per second while the player stands on it
  Ref<Transform> fillDisc;     ///< grows with the fill (scale 0..1 across)
  Ref<Minigame> minigame;      ///< if set and already played in this save, the spot never shows
  SceneEvent onFill;           ///< what opens the mini-game
  float fill = 0;              ///< 0..1
  // Only the player fills it: a basket or a customer standing on it is not even told.
  static constexpr const char* kStaysOnlyFromTag = "Player";

  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Describe(nlohmann::json& out) const override;

 private:
  void ShowFill();
};

}  // namespace grocer
