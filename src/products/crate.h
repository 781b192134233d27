// Crate: a box of products, delivered onto a crate spot, carried on a stack and used up on a
// shelf. Its hinged flaps swing open when a refill starts, and it then breathes (squashes and
// stretches) until it is destroyed.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/shared_types.h"
#include "platform/component.h"
#include "platform/field_names.h"
#include "platform/tween_ease.h"

namespace grocer {

// One flap and how it opens.
struct CrateSides {
  Ref<Transform> sideTransform;
  glm::vec3 targetRot{0};   ///< local rotation when open, degrees
  float time = 0.25f;       ///< seconds
  float delay = 0;          ///< seconds
  Ease ease = kDefaultEase;
};

template <>
struct StructFields<CrateSides> {
  template <class B>
  static void Describe(B& t) {
    t.Field("sideTransform", &CrateSides::sideTransform);
    t.Field("targetRot", &CrateSides::targetRot);
    t.Field("time", &CrateSides::time);
    t.Field("delay", &CrateSides::delay);
    t.Field("ease", &CrateSides::ease);
  }
};

class Crate : public Component {
 public:
  static constexpr float kBreathDepth = 0.25f;   ///< vertical scale given up at each breath
  static constexpr float kBreathSeconds = 0.25f; ///< one way of a breath

  std::vector<CrateSides> crateSides;
  ShelveType crateType = ShelveType::Vegetable;  ///< set on the crate template [never Disable]
  int fakeCount = 0;  ///< products handed out of this crate in the current refill
  bool opened = false;

  void OpenCrate();

  void Describe(nlohmann::json& out) const override;
};

}  // namespace grocer
