/*
 * Parents each basket it is given to this object, hops it to its slot and keeps a bottom-first
 * list; lookup skips dead entries and removal drops them.
 */
#include "player/bascet_stack.h"

#include "customers/bascet.h"
#include "platform/component_type.h"
#include "player/stack_objects.h"
#include "platform/transform_tweens.h"

namespace grocer {

void BascetStack::GetObject(Bascet* bascet) {
  if (!bascet) return;
  bascet->transform().SetParent(&transform());
  // Counted after SetParent, so the new basket is included: on an anchor with no other children
  // the first one gets slot 1.
  const int k = transform().childCount();
  Transform& t = bascet->transform();
  Tweens::Kill(t);
  Ref<Bascet> landed(bascet);
  Tweens::LocalJump(t, StackSlotPosition(k), StackObjects::kJumpHeight, 1, StackObjects::kJumpSeconds).OnComplete([landed] {
    if (landed) landed->grapped.Invoke();
  });
  Tweens::LocalRotate(t, glm::quat(1, 0, 0, 0), StackObjects::kJumpSeconds);
  creats.emplace_back(bascet);
}

Bascet* BascetStack::TopCrate() const {
  for (auto it = creats.rbegin(); it != creats.rend(); ++it)
    if (*it) return it->Get();
  return nullptr;
}

void BascetStack::RemoveTopCreate(Bascet* bascet) {
  std::erase_if(creats, [&](const Ref<Bascet>& b) { return !b || b.Get() == bascet; });
}

}  // namespace grocer

using grocer::BascetStack;
GROCER_COMPONENT(BascetStack, t) {}
