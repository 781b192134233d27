/*
 * Lowers a lifted prop and registers the prop kinds with the component system.
 */
#include "minigames/sorting_prop.h"

#include "platform/component_type.h"
#include "platform/transform_tweens.h"

namespace grocer {

void SortingProp::MoveDownProp() {
  // The target is a fixed local height, not an offset, so the prop ends at -0.13 however far it
  // had been lifted.
  Tweens::LocalMoveY(transform(), kDownHeight, kDownSeconds).SetEase(Ease::Linear).SetRealTime();
}

}  // namespace grocer

using grocer::Chips;
using grocer::Cola;
using grocer::Grape;
using grocer::Juice;
using grocer::SortingProp;
GROCER_COMPONENT(SortingProp, t) { t.Method("MoveDownProp", &SortingProp::MoveDownProp); }
GROCER_COMPONENT(Chips, t) { t.Inherit("SortingProp"); }
GROCER_COMPONENT(Cola, t) { t.Inherit("SortingProp"); }
GROCER_COMPONENT(Grape, t) { t.Inherit("SortingProp"); }
GROCER_COMPONENT(Juice, t) { t.Inherit("SortingProp"); }
