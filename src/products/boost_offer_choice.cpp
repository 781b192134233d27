/*
 * Settles the offer by ordered tests; the coin counts only if neither boost runs or none was
 * offered before.
 */
#include "products/boost_offer_choice.h"

namespace grocer {

BoostOffer ChooseBoostOffer(bool skateRunning, bool capacityRunning, bool lastWasSkate, bool lastWasCapacity, float coin) {
  if (skateRunning && capacityRunning) return BoostOffer::None;
  const bool noPrevious = !lastWasSkate && !lastWasCapacity;
  if ((!skateRunning && !capacityRunning) || noPrevious) return coin < 0.5f ? BoostOffer::Skate : BoostOffer::Capacity;
  // With Skate alone running, Capacity is followed by Skate, and Skate falls through to Capacity.
  if ((capacityRunning && !skateRunning) || lastWasCapacity) return BoostOffer::Skate;
  return BoostOffer::Capacity;
}

}  // namespace grocer
