// Floor spacing: a scene rule the loader checks once a scene is built. A zone that acts when the
// player stands on it (a purchase zone, a mini-game ring) must lie at least the player's width
// from every other such zone and from the places the player stands to work (a till, a money
// pile): closer, one stance touches both, and money is paid or a mini-game opens in passing.
// Component types say what their zone is (ComponentType::floorRole); the player's width is that
// of the character controller on the object tagged "Player" (no player: nothing to check).
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace grocer {

class GameObject;

// A built object and the file it was described in, for messages.
struct FloorPlace {
  GameObject* object;
  std::string file;
};

// Throws SceneError naming both objects of the first pair that lies too close.
void CheckFloorSpacing(const std::vector<FloorPlace>& built);

// The level (x, z) gap between two boxes in world units: 0 when they overlap.
float LevelGap(const glm::vec3& minA, const glm::vec3& maxA, const glm::vec3& minB, const glm::vec3& maxB);

}  // namespace grocer
