// BascetBase: the basket return point. When the shopkeeper walks in carrying stray baskets they
// hop off the pile one by one onto the return point and vanish; every basket handed in raises
// popularity by 2.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace grocer {

class ParticleSystem;
class PlayerTrigger;
class Transform;

class BascetBase : public Component {
 public:
  static constexpr float kPopularityPerBascet = 2;
  static constexpr float kStagger = 0.15f;        ///< seconds between two baskets handed in
  static constexpr float kHopSeconds = 0.25f;
  static constexpr float kHopHeight = 1;          ///< world units

  Ref<Transform> point;                ///< where returned baskets land (this object if unset)
  Ref<ParticleSystem> happyParticle;   ///< played after a hand-in
  int returned = 0;                    ///< baskets handed in since start (the state dump)

  void OnTriggerEnter(Collider& other) override;
  void Describe(nlohmann::json& out) const override;

 private:
  Routine HandIn(Ref<PlayerTrigger> player);
  bool handingIn_ = false;  // the baskets of one visit are on their way
};

}  // namespace grocer
