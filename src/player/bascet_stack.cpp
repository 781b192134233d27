#include "player/bascet_stack.h"

#include "customers/bascet.h"
#include "platform/component_type.h"
#include "player/stack_objects.h"
#include "products/motion.h"

namespace grocer {

void BascetStack::GetObject(Bascet* bascet) {
  if (!bascet) return;
  bascet->transform().SetParent(&transform());
  const int k = transform().childCount();
  Ref<Transform> t(&bascet->transform());
  Ref<Bascet> landed(bascet);
  motion::Options o{StackObjects::kJumpSeconds, 0, motion::OutQuad, true};
  bascet->StopAllRoutines();
  bascet->StartRoutine(motion::Jump(t, StackSlotPosition(k), StackObjects::kJumpHeight, o, [landed] {
    if (landed) landed->grapped.Invoke();
  }));
  bascet->StartRoutine(motion::RotateTo(t, glm::quat(1, 0, 0, 0), o));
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
