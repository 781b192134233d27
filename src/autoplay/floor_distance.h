// The distance between two points across the store's floor, ignoring height: what the
// autoplaying player means by "near" when it walks to a goal or decides it has arrived.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace grocer::autoplay {

inline float LevelDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace grocer::autoplay
