// The random points are drawn coordinate by coordinate in one fixed order (z, then y, then x),
// whatever order a compiler evaluates an argument list in: GCC and clang builds of the game,
// and so the desktop and the browser builds, place the same customers and shake the same way.
#include <gtest/gtest.h>

#include "platform/random.h"

namespace grocer {
namespace {

TEST(RandomOrder, PointsAreDrawnZThenYThenX) {
  for (uint32_t seed : {1u, 3u, 7u, 99u}) {
    Random::InitState(seed);
    glm::vec3 sphere = Random::InsideUnitSphere();
    glm::vec2 circle = Random::InsideUnitCircle();

    Random::InitState(seed);
    glm::vec3 expected;
    do {
      expected.z = Random::Range(-1.0f, 1.0f);
      expected.y = Random::Range(-1.0f, 1.0f);
      expected.x = Random::Range(-1.0f, 1.0f);
    } while (glm::dot(expected, expected) > 1.0f);
    glm::vec2 expectedCircle;
    do {
      expectedCircle.y = Random::Range(-1.0f, 1.0f);
      expectedCircle.x = Random::Range(-1.0f, 1.0f);
    } while (glm::dot(expectedCircle, expectedCircle) > 1.0f);

    EXPECT_EQ(sphere, expected) << "seed " << seed;
    EXPECT_EQ(circle, expectedCircle) << "seed " << seed;
  }
}

}  // namespace
}  // namespace grocer
