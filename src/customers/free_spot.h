// FreeSpot: the search for a place to stand near a target (a shelf, a queue's end) that no other
// walking agent has been handed. Up to ten tries: a point in front of the target is snapped to
// the walkable floor and kept unless another agent's spot lies within the minimum distance.
#pragma once

#include <functional>
#include <glm/vec3.hpp>

namespace grocer {

struct FreeSpot {
  glm::vec3 point{0};    ///< zero when no try reached the floor
  bool occupied = false; ///< the last try found a floor point too close to someone else's
  bool found = false;    ///< some try reached the floor
};

// `sample(candidate, maxDistance, out)`: the nearest walkable point within maxDistance.
// `taken(point)`: another agent's spot lies closer than the minimum distance.
using FloorSample = std::function<bool(const glm::vec3& candidate, float maxDistance, glm::vec3& out)>;

FreeSpot SearchFreeSpot(const glm::vec3& targetPosition, const glm::vec3& targetForward, float radius,
                        const FloorSample& sample, const std::function<bool(const glm::vec3&)>& taken);

// The same search kept to the side `front` faces: redraws stay in that half, and a floor point
// less than `minAhead` (world units) in front of the target counts as no floor. Used around
// shelves, whose customers stand on one side only.
FreeSpot SearchFreeSpotInFront(const glm::vec3& targetPosition, const glm::vec3& front, float minAhead, float radius,
                               const FloorSample& sample, const std::function<bool(const glm::vec3&)>& taken);

// How far `point` lies in front of `origin` along the horizontal direction `front` (world units).
float DistanceAhead(const glm::vec3& origin, const glm::vec3& front, const glm::vec3& point);

inline constexpr int kFreeSpotTries = 10;

}  // namespace grocer
