// RewardObj: a floating reward in the store (a skateboard, money or extra capacity offer). It bobs
// and spins; when the player stops on it and lifts the finger, the game pauses and the matching
// offer panel opens (the first skateboard and the first capacity offer are free).
#pragma once

#include "core/singleton.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace grocer {

class RewardObj : public Component {
 public:
  static constexpr float kBobMin = 0.1f;   ///< world units the visible part rises, at least
  static constexpr float kBobMax = 0.25f;  ///< and at most

  bool skate = false;
  bool money = false;
  bool capacity = false;
  float duration = 5;      ///< seconds of one spin; a bob up or down takes half of it
  Ref<Transform> rotObj;   ///< the visible part; null: the object itself

  void Start() override;
  // Opens this object's offer: pauses the game and shows its panel.
  void ActiveObj();

 private:
  Tween bob_, spin_;
};

}  // namespace grocer
