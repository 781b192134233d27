/*
 * Opens a crate by starting one delayed turn per flap and an endless vertical squash of the whole
 * box, all as tweens that run on after the call returns.
 */
#include "products/crate.h"

#include <nlohmann/json.hpp>

#include "platform/component_type.h"
#include "platform/transform_tweens.h"

namespace grocer {

void Crate::OpenCrate() {
  opened = true;
  // Every movement of the crate belongs to it, so they all end with it.
  for (const CrateSides& side : crateSides) {
    if (!side.sideTransform) continue;
    Tweens::LocalRotate(*side.sideTransform, side.targetRot, side.time)
        .SetDelay(side.delay)
        .SetEase(side.ease)
        .SetTarget(transform());
  }
  // Relative to the current scale: a carried crate of height 0.5 goes down to 0.25 and back, over
  // and over.
  Tweens::ScaleY(transform(), -kBreathDepth, kBreathSeconds).SetRelative().SetLoops(-1, LoopType::Yoyo);
}

void Crate::Describe(nlohmann::json& out) const {
  out["crate"] = {{"type", EnumName(crateType)}, {"opened", opened}};
}

}  // namespace grocer

using grocer::Crate;
GROCER_COMPONENT(Crate, t) {
  t.Field("crateSides", &Crate::crateSides);
  t.Field("crateType", &Crate::crateType);
  t.Method("OpenCrate", &Crate::OpenCrate);
}
