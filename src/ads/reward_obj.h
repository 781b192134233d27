// RewardObj: a floating offer on the store floor (money, a skateboard or extra capacity), placed
// by the timed pickups. Stopping on it and lifting the finger opens its offer through the store's
// RewardOffer; `OnRewardGained` is what the offer grants, wired in the scene.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_event.h"

namespace grocer {

class Transform;

class RewardObj : public Component {
 public:
  bool skate = false;         ///< offers the skateboard
  bool money = false;         ///< offers money
  bool capacity = false;      ///< offers extra capacity
  float duration = 5;         ///< seconds of one turn of the idle spin
  Ref<Transform> rotObj;      ///< the part that bobs and spins
  SceneEvent OnRewardGained;  ///< the offer was taken

  // Opens the offer for this object (the player stopped on it).
  void ActiveObj();

  void Start() override;
};

}  // namespace grocer
