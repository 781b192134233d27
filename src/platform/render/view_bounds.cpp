#include "platform/render/view_bounds.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <optional>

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

// Where `point` crosses the screen line `line` (-1 .. 1) along one screen axis (`across`: x, else
// y) as the camera moves by `base` plus `s` times the world axis `axis`. The point's camera-space
// position is linear in s, so its screen position is a ratio of two linear terms and the crossing
// has a closed form; a point that stays behind the camera or never reaches the line has none.
struct Edge {
  glm::vec3 point, base, axis;
  bool across;
  float line;

  float Gap(const Lens& lens, float s) const {
    const glm::vec2 on = lens.Screen(point, base + s * axis);
    return (across ? on.x : on.y) - line;
  }
  std::optional<float> Exact(const Lens& lens) const {
    const glm::vec3 a = lens.toLocal * (point - lens.position - base), b = lens.toLocal * axis;
    const float k = line * (across ? lens.tanHalfH : lens.tanHalfV);
    const float ac = across ? a.x : a.y, bc = across ? b.x : b.y;
    const float denominator = bc - k * b.z;
    if (std::abs(denominator) < 1e-6f) return std::nullopt;
    const float s = (ac - k * a.z) / denominator;
    if (!(std::abs(s) <= kReach) || a.z - s * b.z <= 1e-3f) return std::nullopt;
    return s;
  }
};

// The shift where `gap`, a quantity falling as the shift grows, crosses zero, by halving.
template <class Gap>
float Crossing(const Gap& gap) {
  float low = -kReach, high = kReach;
  for (int i = 0; i < kSteps; ++i) {
    const float mid = (low + high) / 2;
    (gap(mid) > 0 ? low : high) = mid;
  }
  return (low + high) / 2;
}

// Where an edge, whose gap falls as the shift grows, crosses its line: exactly where it can, else
// by halving.
float Crossing(const Lens& lens, const Edge& edge) {
  if (std::optional<float> exact = edge.Exact(lens)) return *exact;
  return Crossing([&](float s) { return edge.Gap(lens, s); });
}

// The shift along one axis nearest to none that shows nothing beyond either bound: `low` is the
// edge whose overhang falls as the shift grows (its gap is how much of the screen lies beyond
// it), `high` the one whose overhang grows with it. When both cannot be kept, the low bound is
// kept if `keepLow`, else the two overhangs are made equal.
float ShiftBetween(const Lens& lens, const Edge& low, const Edge& high, bool keepLow) {
  const float least = Crossing(lens, low);
  const float most = Crossing(lens, high);
  if (least <= most) return std::clamp(0.0f, least, most);
  return keepLow ? least : Crossing([&](float s) { return low.Gap(lens, s) + high.Gap(lens, s); });
}

}  // namespace

glm::vec3 KeepViewOver(const CameraPose& pose, float aspect, const FloorRect& bounds, glm::vec3 focus) {
  const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
  if (bounds.Empty() || forward.y > -1e-3f || pose.position.y <= 0) return pose.position;
  const float tanHalfV = std::tan(glm::radians(pose.fieldOfView) / 2);
  const Lens lens{pose.position, glm::inverse(pose.rotation), tanHalfV, tanHalfV * aspect};

  // Depth first: how near the camera comes decides how wide the player's row is.
  const glm::vec3 alongZ(0, 0, 1), alongX(1, 0, 0);
  const float z = ShiftBetween(lens, Edge{{focus.x, 0, bounds.min.y}, {}, alongZ, false, kViewNearLine},
                               Edge{{focus.x, 0, bounds.max.y}, {}, alongZ, false, kViewFarLine}, true);
  const glm::vec3 atDepth(0, 0, z);
  const float x = ShiftBetween(lens, Edge{{bounds.min.x, 0, focus.z}, atDepth, alongX, true, -1},
                               Edge{{bounds.max.x, 0, focus.z}, atDepth, alongX, true, 1}, false);
  return pose.position + glm::vec3(x, 0, z);
}

}  // namespace grocer
