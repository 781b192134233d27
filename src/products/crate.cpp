#include "products/crate.h"

#include <nlohmann/json.hpp>

#include "platform/component_type.h"
#include "products/motion.h"

namespace grocer {

void Crate::OpenCrate() {
  opened = true;
  for (const CrateSides& side : crateSides) {
    if (!side.sideTransform) continue;
    motion::Options o{side.time, side.delay, motion::EaseByName(side.ease), true};
    StartRoutine(motion::RotateTo(side.sideTransform, glm::quat(glm::radians(side.targetRot)), o));
  }
  StartRoutine(motion::YoyoScale(Ref<Transform>(&transform()), glm::vec3(0, -kBreathDepth, 0),
                                 motion::Options{kBreathSeconds}));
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
