// The exact overlap and ray tests behind trigger zones and ray casts, on shapes placed and turned
// the way store pieces are.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/shape.h"

namespace grocer {
namespace {

// Turns about the vertical axis; at 90 degrees a box's x extent comes to lie along z.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

TEST(Shape, OverlapCases) {
  // Box sizes are half extents, so this box's faces stand at -1 and 1 on each axis. The quaternion
  // is written w first, which makes {1, 0, 0, 0} no turn at all.
  const Shape unitBox = Shape::Box({0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1});
  struct Case {
    const char* name;
    Shape other;
    bool overlaps;
  };
  // The pairs straddle the limit. At the corner the sphere's gap is 0.6 * sqrt(2) = 0.85 against a
  // radius of 0.8, then 0.5 * sqrt(2) = 0.71. The turned box reaches 1.41 towards the face at 1:
  // from 2.3 it gets to 0.89, from 2.5 only to 1.09.
  const Case cases[] = {
      {"sphere touching a face", Shape::Sphere({1.9f, 0, 0}, 1), true},
      {"sphere off a face", Shape::Sphere({2.1f, 0, 0}, 1), false},
      {"sphere near a corner but outside it", Shape::Sphere({1.6f, 1.6f, 0}, 0.8f), false},
      {"sphere over a corner", Shape::Sphere({1.5f, 1.5f, 0}, 0.8f), true},
      {"box turned 45 degrees, corner inside", Shape::Box({2.3f, 0, 0}, Yaw(45), {1, 1, 1}), true},
      {"box turned 45 degrees, corner short of the face", Shape::Box({2.5f, 0, 0}, Yaw(45), {1, 1, 1}), false},
      {"lying capsule passing over the top", Shape::Capsule({-3, 1.4f, 0}, {3, 1.4f, 0}, 0.5f), true},
      {"lying capsule passing above", Shape::Capsule({-3, 1.6f, 0}, {3, 1.6f, 0}, 0.5f), false},
      {"standing capsule beside a face", Shape::Capsule({1.6f, -3, 0}, {1.6f, 3, 0}, 0.5f), false},
      {"standing capsule into a face", Shape::Capsule({1.4f, -3, 0}, {1.4f, 3, 0}, 0.5f), true},
      {"capsule inside", Shape::Capsule({0, -0.2f, 0}, {0, 0.2f, 0}, 0.1f), true},
  };
  // Both argument orders are asked, since the answer must not depend on which shape comes first.
  for (const Case& c : cases) {
    EXPECT_EQ(ShapesOverlap(unitBox, c.other), c.overlaps) << c.name;
    EXPECT_EQ(ShapesOverlap(c.other, unitBox), c.overlaps) << c.name << " (swapped)";
  }
  // Capsules and spheres among themselves.
  EXPECT_TRUE(ShapesOverlap(Shape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), Shape::Capsule({0.9f, 1, -1}, {0.9f, 1, 1}, 0.5f)));
  // The axes cross at right angles 1.1 apart, more than the two radii's sum of 1; the pair above
  // is 0.9 apart.
  EXPECT_FALSE(ShapesOverlap(Shape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), Shape::Capsule({1.1f, 1, -1}, {1.1f, 1, 1}, 0.5f)));
  EXPECT_TRUE(ShapesOverlap(Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({1.9f, 0, 0}, 1)));
  EXPECT_FALSE(ShapesOverlap(Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2.1f, 0, 0}, 1)));
}

TEST(Shape, RaysHitTheNearFaceAndNotFromInside) {
  const Shape box = Shape::Box({0, 0, 0}, Yaw(90), {2, 1, 1});  // 2 m long along z once turned
  float d;
  glm::vec3 n;
  ASSERT_TRUE(RayShape(box, {0, 0, -10}, {0, 0, 1}, 100, d, n));
  EXPECT_NEAR(d, 8, 1e-4);
  EXPECT_NEAR(n.z, -1, 1e-4);
  EXPECT_FALSE(RayShape(box, {0, 0, -10}, {0, 0, 1}, 7.5f, d, n));  // too short
  EXPECT_FALSE(RayShape(box, {0, 0, 0}, {0, 0, 1}, 100, d, n));     // starts inside
  // Turned, the box reaches only 1 on x; with the turn ignored it would reach 2 and this ray would
  // hit.
  EXPECT_FALSE(RayShape(box, {1.5f, 0, -10}, {0, 0, 1}, 100, d, n));  // passes beside it

  const Shape capsule = Shape::Capsule({0, 0, 0}, {0, 2, 0}, 0.5f);
  ASSERT_TRUE(RayShape(capsule, {-5, 1, 0}, {1, 0, 0}, 100, d, n));
  // From x = -5 to the capsule's side at -0.5.
  EXPECT_NEAR(d, 4.5f, 1e-4);
  ASSERT_TRUE(RayShape(capsule, {0, 10, 0}, {0, -1, 0}, 100, d, n));
  // The cap tops out at 2 + 0.5 = 2.5, which is 7.5 below the start.
  EXPECT_NEAR(d, 7.5f, 1e-4);
  EXPECT_NEAR(n.y, 1, 1e-4);
  EXPECT_FALSE(RayShape(capsule, {0, 1, 0}, {1, 0, 0}, 100, d, n));
}

}  // namespace
}  // namespace grocer
