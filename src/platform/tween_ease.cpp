#include "platform/tween_ease.h"

#include <cmath>
#include <numbers>

namespace grocer {

namespace {

constexpr float kEasePi = std::numbers::pi_v<float>;

float PowerIn(float t, int power) {
  float v = 1;
  for (int i = 0; i < power; ++i) v *= t;
  return v;
}
float PowerOut(float t, int power) { return 1 - PowerIn(1 - t, power); }
// Two half-size curves meet at 0.5. With power 2, t = 0.25 gives 0.5 * 0.5 / 2 = 0.125 and t =
// 0.75 gives 1 - 0.125 = 0.875.
float PowerInOut(float t, int power) {
  return t < 0.5f ? PowerIn(2 * t, power) / 2 : 1 - PowerIn(2 - 2 * t, power) / 2;
}

// Four parabolas joined where they reach 1. At t = 1/d the first gives 1, and the second starts
// from (-0.5/d), giving 0.25 + 0.75 = 1, so there is no jump.
float BounceOut(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot) {
  // Every curve meets the ends exactly, so a finished tween lands on its end value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float s = overshoot;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kEasePi / 2);
    case Ease::OutSine: return std::sin(t * kEasePi / 2);
    case Ease::InOutSine: return (1 - std::cos(kEasePi * t)) / 2;
    case Ease::InQuad: return PowerIn(t, 2);
    case Ease::OutQuad: return PowerOut(t, 2);
    case Ease::InOutQuad: return PowerInOut(t, 2);
    case Ease::InCubic: return PowerIn(t, 3);
    case Ease::OutCubic: return PowerOut(t, 3);
    case Ease::InOutCubic: return PowerInOut(t, 3);
    case Ease::InQuart: return PowerIn(t, 4);
    case Ease::OutQuart: return PowerOut(t, 4);
    case Ease::InOutQuart: return PowerInOut(t, 4);
    case Ease::InQuint: return PowerIn(t, 5);
    case Ease::OutQuint: return PowerOut(t, 5);
    case Ease::InOutQuint: return PowerInOut(t, 5);
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      float k = s * 1.525f;
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((k + 1) * u - k) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((k + 1) * u + k) + 2) / 2;
    }
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kEasePi / 3));
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kEasePi / 3)) + 1;
    case Ease::InOutElastic: {
      float wave = std::sin((20 * t - 11.125f) * (2 * kEasePi / 4.5f));
      return t < 0.5f ? -std::exp2(20 * t - 10) * wave / 2 : std::exp2(10 - 20 * t) * wave / 2 + 1;
    }
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
  }
  return t;
}

}  // namespace grocer
