/*
 * Moves a note under its target and hops it to the local origin, so it follows a target that
 * moves.
 */
#include "checkout/money.h"

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/transform_tweens.h"

namespace grocer {

void Money::Transfer(Transform& targetParent, const glm::vec3& startPos, std::function<void()> onComp) {
  transform().SetPosition(startPos);
  transform().SetParent(&targetParent, true);
  Tweens::LocalJump(transform(), glm::vec3(0), 1, 1, transferTime).OnComplete([this, onComp = std::move(onComp)] {
    // The callback runs before the note is deactivated, so it still finds it active.
    if (onComp) onComp();
    gameObject().SetActive(false);  // back to the pool
  });
}

}  // namespace grocer

using grocer::Money;
GROCER_COMPONENT(Money, t) {
  t.Field("transferEase", &Money::transferEase);
  t.Field("transferTime", &Money::transferTime);
  t.Field("moneyValue", &Money::moneyValue);
}
