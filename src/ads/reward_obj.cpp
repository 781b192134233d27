/*
 * Opens a floating offer by handing the object to whichever RewardOffer is current at that moment,
 * and keeps its visible part moving with two endless tweens.
 */
#include "ads/reward_obj.h"

#include "ads/reward_offer.h"
#include "platform/component_type.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "platform/transform_tweens.h"

namespace grocer {

void RewardObj::ActiveObj() { RewardOffer::Current().Open(*this); }

void RewardObj::Start() {
  if (!rotObj) return;
  Transform& t = *rotObj;
  // Each half of the bob lasts duration / 2, so with 5 one rise and fall takes 5 s, as long as one
  // full turn.
  Tweens::LocalMoveY(t, Random::Range(0.1f, 0.25f), duration / 2).SetRelative().SetLoops(-1, LoopType::Yoyo).SetLink(*this);
  Tweens::LocalRotate(t, glm::vec3(0, 360, 0), duration).SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental).SetLink(*this);
}

}  // namespace grocer

using grocer::RewardObj;
GROCER_COMPONENT(RewardObj, t) {
  t.Field("skate", &RewardObj::skate);
  t.Field("money", &RewardObj::money);
  t.Field("capacity", &RewardObj::capacity);
  t.Field("duration", &RewardObj::duration);
  t.Field("rotObj", &RewardObj::rotObj);
  t.Field("OnRewardGained", &RewardObj::OnRewardGained);
  t.Method("ActiveObj", &RewardObj::ActiveObj);
}
