/*
 * Holds the pointer to the installed offer, falling back to one shared direct offer while that
 * pointer is null.
 */
#include "ads/reward_offer.h"

#include "ads/reward_obj.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace grocer {

namespace {
DirectRewardOffer& Direct() {
  static DirectRewardOffer offer;
  return offer;
}
RewardOffer*& Installed() {
  static RewardOffer* offer = nullptr;
  return offer;
}
}  // namespace

RewardOffer& RewardOffer::Current() { return Installed() ? *Installed() : Direct(); }
void RewardOffer::Install(RewardOffer* offer) { Installed() = offer; }

void DirectRewardOffer::Open(RewardObj& reward) {
  ++granted;
  reward.OnRewardGained.Invoke();
  // The reward's handlers may already have destroyed the object, so it is checked before being
  // destroyed here.
  if (!reward.gameObject().IsBeingDestroyed()) reward.gameObject().scene().Destroy(reward.gameObject());
}

}  // namespace grocer
