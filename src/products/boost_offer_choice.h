// Which boost a timed pickup offers next: the running boosts and the previous offer decide, so
// that while the skateboard alone runs the offers alternate, and while extra capacity alone runs
// only skateboards come.
#pragma once

namespace grocer {

enum class BoostOffer { None, Skate, Capacity };

// `coin` in 0..1 settles the even choice.
BoostOffer ChooseBoostOffer(bool skateRunning, bool capacityRunning, bool lastWasSkate, bool lastWasCapacity, float coin);

}  // namespace grocer
