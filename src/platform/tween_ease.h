// Eases: the curves that shape a tween over its time (a panel pops in with out-back, a fill bar
// runs linearly, a product lands with out-bounce). A tween without an ease of its own uses
// out-quad. Scene files name eases by these names ("OutBack", "InOutSine").
#pragma once

#include "platform/field_names.h"

namespace grocer {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kDefaultBackOvershoot = 1.70158f;  ///< how far the back eases swing past the ends

// The eased share of the way at `t` (0..1 of the time): 0 at t = 0 and 1 at t = 1 for every
// ease; back and elastic eases leave 0..1 in between. `overshoot` only shapes the back eases.
float EaseValue(Ease ease, float t, float overshoot = kDefaultBackOvershoot);

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::Ease,
                  "Linear",
                  "InSine", "OutSine", "InOutSine",
                  "InQuad", "OutQuad", "InOutQuad",
                  "InCubic", "OutCubic", "InOutCubic",
                  "InQuart", "OutQuart", "InOutQuart",
                  "InQuint", "OutQuint", "InOutQuint",
                  "InExpo", "OutExpo", "InOutExpo",
                  "InCirc", "OutCirc", "InOutCirc",
                  "InBack", "OutBack", "InOutBack",
                  "InElastic", "OutElastic", "InOutElastic",
                  "InBounce", "OutBounce", "InOutBounce");
