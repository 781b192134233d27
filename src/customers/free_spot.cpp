/*
 * Looks for a standing place by snapping a candidate to the floor, asking the caller whether it is
 * taken, and drawing another candidate if it will not do. Both public searches share one loop: the
 * one-sided search gives it a front direction and a minimum distance, and the plain one a zero
 * direction that switches those checks off.
 */
#include "customers/free_spot.h"

#include <glm/geometric.hpp>

#include "platform/random.h"

namespace grocer {

namespace {
// Vectors too short to have a direction become zero instead of dividing by almost nothing. A front
// that points straight up therefore ends as zero too, and the search is then not one-sided.
glm::vec3 SafeNormalized(const glm::vec3& v) {
  float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0);
}
}  // namespace

namespace {

struct FrontRule {
  glm::vec3 front{0};  // unit, horizontal; zero: no rule
  float minAhead = 0;
};

FreeSpot Search(const glm::vec3& targetPosition, const glm::vec3& targetForward, float radius,
                const FloorSample& sample, const std::function<bool(const glm::vec3&)>& taken, const FrontRule& rule) {
  glm::vec3 f = SafeNormalized(targetForward);
  // The random vector is at most 1 long against a forward part of 2, so with a non-zero forward
  // the first try always lies ahead of the target.
  glm::vec3 v = SafeNormalized(2.0f * f + Random::InsideUnitSphere());
  glm::vec3 candidate = targetPosition + v * radius;
  const bool oneSided = glm::dot(rule.front, rule.front) > 0;
  auto redraw = [&] {
    glm::vec2 c = Random::InsideUnitCircle();
    glm::vec3 offset(c.x * radius, 0, c.y * radius);
    // Kept to the front half: a draw behind the target is mirrored forward.
    if (oneSided && glm::dot(offset, rule.front) < 0) offset -= 2.0f * glm::dot(offset, rule.front) * rule.front;
    // Redraws cover a flat disc centred one targetForward away, so that vector's own length counts
    // here, unlike in the first try.
    candidate = targetPosition + targetForward + offset;
  };
  FreeSpot spot;
  for (int attempt = 1; attempt <= kFreeSpotTries; ++attempt) {
    glm::vec3 hit;
    bool floor = sample(candidate, radius, hit);
    // Snapping can pull a point back towards the target, so the floor point itself is measured:
    // with minAhead 1, a hit 0.4 ahead is a miss.
    if (floor && oneSided && DistanceAhead(targetPosition, rule.front, hit) < rule.minAhead) floor = false;
    if (floor) {
      spot.point = hit;
      spot.found = true;
      spot.occupied = taken(hit);
      if (spot.occupied) redraw();
    } else {
      spot.occupied = false;
      redraw();
    }
    // A zero point stands for no floor yet, so a hit at the world origin also keeps the search
    // going.
    bool stillZero = glm::dot(spot.point, spot.point) < 1e-10f;
    if (!spot.occupied && !stillZero) break;
  }
  return spot;
}

}  // namespace

float DistanceAhead(const glm::vec3& origin, const glm::vec3& front, const glm::vec3& point) {
  glm::vec3 d = point - origin;
  return glm::dot(glm::vec3(d.x, 0, d.z), front);
}

FreeSpot SearchFreeSpot(const glm::vec3& targetPosition, const glm::vec3& targetForward, float radius,
                        const FloorSample& sample, const std::function<bool(const glm::vec3&)>& taken) {
  return Search(targetPosition, targetForward, radius, sample, taken, FrontRule{});
}

FreeSpot SearchFreeSpotInFront(const glm::vec3& targetPosition, const glm::vec3& front, float minAhead, float radius,
                               const FloorSample& sample, const std::function<bool(const glm::vec3&)>& taken) {
  glm::vec3 flat = SafeNormalized(glm::vec3(front.x, 0, front.z));
  return Search(targetPosition, flat, radius, sample, taken, FrontRule{flat, minAhead});
}

}  // namespace grocer
