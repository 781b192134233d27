// Random: the game's one seeded random source, so a headless run with the same --seed plays the
// same game.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace grocer {

class Random {
 public:
  static void InitState(uint32_t seed);
  static float Value();                                   ///< 0..1 inclusive
  static float Range(float minInclusive, float maxInclusive);
  static int Range(int minInclusive, int maxExclusive);   ///< returns min when the range is empty
  static glm::vec3 InsideUnitSphere();
  static glm::vec2 InsideUnitCircle();

  // A fingerprint of where the source stands (its next output and how many draws led there), so a
  // replay can tell the moment two runs stop drawing the same numbers. Draws nothing.
  static uint64_t StateDigest();
};

}  // namespace grocer
