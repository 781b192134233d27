// The grid that tells a customer whether another shopper stands on a spot: it answers as testing
// every shopper's body does, wherever the bodies stand on the floor's cells.
#include "customers/spot_grid.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/random.h"
#include "support/case_names.h"

namespace grocer {
namespace {

constexpr float kSpotRadius = 0.5f;  // world units, as the customer asks

// A shopper's body standing at floor point (x, z): a capsule of radius 0.3, 1.8 high.
Shape Standing(float x, float z, float floor = 0) {
  return Shape::Capsule({x, floor + 0.3f, z}, {x, floor + 1.5f, z}, 0.3f);
}

struct Placed {
  Shape body;
  int owner;
};

struct BodiesNearASpotCase {
  const char* what;
  std::vector<Placed> bodies;
  glm::vec3 spot;
  int asker;
  bool taken;
};

class SpotGridCase : public ::testing::TestWithParam<BodiesNearASpotCase> {};

TEST_P(SpotGridCase, AnswersAsTheFullScanDoes) {
  const BodiesNearASpotCase& c = GetParam();
  static int owners[8];
  SpotGrid grid;
  for (const Placed& p : c.bodies) grid.Add(p.body, &owners[p.owner]);
  const Shape probe = Shape::Sphere(c.spot, kSpotRadius);
  EXPECT_EQ(grid.OverlapsAny(probe, &owners[c.asker]), c.taken) << "the full scan";
  EXPECT_EQ(grid.Overlaps(probe, &owners[c.asker]), c.taken) << "the grid";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SpotGridCase,
    ::testing::Values(
        BodiesNearASpotCase{"nobody in the store", {}, {0, 0, 0}, 0, false},
        BodiesNearASpotCase{"another shopper on the spot", {{Standing(2.5f, 3.5f), 1}}, {2.5f, 0, 3.5f}, 0, true},
        BodiesNearASpotCase{"only the asker on the spot", {{Standing(2.5f, 3.5f), 0}}, {2.5f, 0, 3.5f}, 0, false},
        BodiesNearASpotCase{
            "another shopper just out of reach", {{Standing(0.81f, 0.5f), 1}}, {0, 0.9f, 0.5f}, 0, false},
        BodiesNearASpotCase{"another shopper just in reach", {{Standing(0.79f, 0.5f), 1}}, {0, 0.9f, 0.5f}, 0, true},
        BodiesNearASpotCase{
            "a shopper across the cell corner at the origin", {{Standing(-0.2f, -0.2f), 1}}, {0.3f, 0, 0.3f}, 0, true},
        BodiesNearASpotCase{
            "a shopper far out on negative coordinates", {{Standing(-37.5f, -12.2f), 1}}, {-37.2f, 0, -12.6f}, 0, true},
        BodiesNearASpotCase{"a long body lying over many cells, asked at its far end",
                            {{Shape::Box({5, 0.5f, 0}, glm::quat(1, 0, 0, 0), {4, 0.5f, 0.3f}), 1}},
                            {1.2f, 0.5f, 0},
                            0,
                            true},
        BodiesNearASpotCase{"a shopper on the floor above", {{Standing(1, 1, 6), 1}}, {1, 0, 1}, 0, false},
        BodiesNearASpotCase{"the asker beside the spot, another one cell away",
                            {{Standing(4.1f, 4.1f), 0}, {Standing(5.2f, 4.1f), 1}},
                            {4.1f, 0, 4.1f},
                            0,
                            false},
        BodiesNearASpotCase{"the asker beside the spot, another in reach",
                            {{Standing(4.1f, 4.1f), 0}, {Standing(4.6f, 4.4f), 2}},
                            {4.1f, 0, 4.1f},
                            0,
                            true}),
    testing::NameFromWhat{});

// Crowds of every size strewn over the floor, asked about spots everywhere: the grid's answer is
// the full scan's each time.
TEST(SpotGrid, RandomCrowdsGetTheFullScansAnswers) {
  Random::InitState(28);
  static int owners[60];
  int taken = 0, free = 0;
  SpotGrid grid;
  for (int round = 0; round < 200; ++round) {
    grid.Clear();
    const int crowd = Random::Range(0, 60);
    std::vector<Shape> bodies;
    for (int i = 0; i < crowd; ++i) bodies.push_back(Standing(Random::Range(-8.0f, 8.0f), Random::Range(-8.0f, 8.0f)));
    for (int i = 0; i < crowd; ++i) grid.Add(bodies[static_cast<size_t>(i)], &owners[i]);
    for (int ask = 0; ask < 50; ++ask) {
      const glm::vec3 spot(Random::Range(-9.0f, 9.0f), Random::Range(-0.5f, 0.5f), Random::Range(-9.0f, 9.0f));
      const void* asker = crowd > 0 ? &owners[Random::Range(0, crowd)] : nullptr;
      const Shape probe = Shape::Sphere(spot, kSpotRadius);
      const bool scan = grid.OverlapsAny(probe, asker);
      ASSERT_EQ(grid.Overlaps(probe, asker), scan) << "round " << round << ", spot " << spot.x << " " << spot.z;
      ++(scan ? taken : free);
    }
  }
  EXPECT_GT(taken, 1000);
  EXPECT_GT(free, 1000);
}

}  // namespace
}  // namespace grocer
