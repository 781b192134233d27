#include "platform/random.h"

#include <glm/geometric.hpp>
#include <random>

#include "platform/uniform_draw.h"

namespace grocer {

namespace {
std::mt19937& Generator() {
  static std::mt19937 engine(12345u);
  return engine;
}
uint64_t draws = 0;  // calls into the engine since the last seed
}  // namespace

void Random::InitState(uint32_t seed) {
  Generator().seed(seed);
  draws = 0;
}

float Random::Value() {
  ++draws;
  return UniformUnitFloat(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  ++draws;
  return UniformInt(Generator(), minInclusive, maxExclusive - 1);
}

// Peeks at the next output on a copy, leaving the real engine unmoved; that output fills the high
// 32 bits, the count the low ones.
uint64_t Random::StateDigest() {
  std::mt19937 ahead = Generator();
  return (static_cast<uint64_t>(ahead()) << 32) ^ draws;
}

// The coordinates are drawn one statement each, last first: the order in which the desktop
// build's compiler has always evaluated them (an argument list's order is the compiler's choice,
// and another compiler would swap them).
glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p;
    p.z = Range(-1.0f, 1.0f);
    p.y = Range(-1.0f, 1.0f);
    p.x = Range(-1.0f, 1.0f);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    glm::vec2 p;
    p.y = Range(-1.0f, 1.0f);
    p.x = Range(-1.0f, 1.0f);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace grocer
