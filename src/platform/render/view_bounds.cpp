#include "platform/render/view_bounds.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace grocer {

namespace {

constexpr float kReach = 200;  ///< world units: the farthest a camera is moved
constexpr int kSteps = 40;     ///< halvings of the search: far below a pixel

struct Lens {
  glm::vec3 position;
  glm::quat toLocal;  // world to the camera's axes (+x right, +y up, +z along the view)
  float tanHalfV, tanHalfH;

  // Where a world point lands on the screen, -1 .. 1 across and up, with the camera moved by
  // `shift`. A point behind the camera lands far below and to the side, as if just below it.
  glm::vec2 Screen(glm::vec3 point, glm::vec3 shift) const {
    const glm::vec3 local = toLocal * (point - position - shift);
    const float along = std::max(local.z, 1e-3f);
    return {local.x / (along * tanHalfH), local.y / (along * tanHalfV)};
  }
};

// The shift where `gap`, a quantity falling as the shift grows, crosses zero.
template <class Gap>
float Crossing(const Gap& gap) {
  float low = -kReach, high = kReach;
  for (int i = 0; i < kSteps; ++i) {
    const float mid = (low + high) / 2;
    (gap(mid) > 0 ? low : high) = mid;
  }
  return (low + high) / 2;
}

// The shift along one axis nearest to none that shows nothing beyond either bound: `lowGap` is
// how much of the screen lies beyond the low bound (falls as the shift grows), `highGap` beyond
// the high one (grows with it). When both cannot be kept, the low bound is kept if `keepLow`,
// else the two are made equal.
template <class LowGap, class HighGap>
float ShiftBetween(const LowGap& lowGap, const HighGap& highGap, bool keepLow) {
  const float least = Crossing(lowGap);
  const float most = Crossing([&](float s) { return -highGap(s); });
  if (least <= most) return std::clamp(0.0f, least, most);
  return keepLow ? least : Crossing([&](float s) { return lowGap(s) - highGap(s); });
}

}  // namespace

glm::vec3 KeepViewOver(const CameraPose& pose, float aspect, const FloorRect& bounds, glm::vec3 focus) {
  const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
  if (bounds.Empty() || forward.y > -1e-3f || pose.position.y <= 0) return pose.position;
  const float tanHalfV = std::tan(glm::radians(pose.fieldOfView) / 2);
  const Lens lens{pose.position, glm::inverse(pose.rotation), tanHalfV, tanHalfV * aspect};

  // Depth first: how near the camera comes decides how wide the player's row is.
  const float z = ShiftBetween(
      [&](float s) {
        return lens.Screen({focus.x, 0, bounds.min.y}, {0, 0, s}).y - kViewNearLine;
      },
      [&](float s) {
        return kViewFarLine - lens.Screen({focus.x, 0, bounds.max.y}, {0, 0, s}).y;
      },
      true);
  const float x = ShiftBetween(
      [&](float s) {
        return lens.Screen({bounds.min.x, 0, focus.z}, {s, 0, z}).x + 1;
      },
      [&](float s) {
        return 1 - lens.Screen({bounds.max.x, 0, focus.z}, {s, 0, z}).x;
      },
      false);
  return pose.position + glm::vec3(x, 0, z);
}

}  // namespace grocer
