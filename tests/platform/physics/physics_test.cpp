// Ray casts and sphere overlaps the way customers use them: the first collider straight ahead
// (the tagged basket point), layer masks, triggers optional, and "is someone standing here?".
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Along +x from the origin: a trigger zone at 3, a solid basket point at 6 (layer 2), a wall at 9.
constexpr const char* kLine = R"({"objects":[
  {"name":"Zone","position":[3,0,0],"components":[{"type":"BoxCollider","isTrigger":true}]},
  {"name":"Baskets","tag":"Enter","layer":2,"position":[6,0,0],"components":[{"type":"SphereCollider","radius":0.5}]},
  {"name":"Wall","position":[9,0,0],"components":[{"type":"BoxCollider","size":[1,3,3]}]},
  {"name":"Self","components":[{"type":"CapsuleCollider"}]}
]})";

class PhysicsQueries : public testing::EngineTest {};

TEST_F(PhysicsQueries, RaycastFindsTheFirstSelectedCollider) {
  Load(kLine);
  struct Case {
    const char* name;
    float maxDistance;
    int mask;
    bool triggers;
    const char* expected;  // nullptr: nothing hit
    float distance;
  };
  const Case cases[] = {
      {"everything, triggers included", Physics::Infinity, Physics::AllLayers, true, "Zone", 2.5f},
      {"triggers left out", Physics::Infinity, Physics::AllLayers, false, "Baskets", 5.5f},
      {"only layer 0", Physics::Infinity, 1 << 0, false, "Wall", 8.5f},
      {"only layer 2", Physics::Infinity, 1 << 2, true, "Baskets", 5.5f},
      {"too short", 2, Physics::AllLayers, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool found = Physics::Raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, hit, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_EQ(hit.transform(), &Obj(c.expected).transform());
  }
}

TEST_F(PhysicsQueries, SwitchedOffCollidersAreNotSeen) {
  Load(kLine);
  Obj("Zone").SetActive(false);
  Obj("Baskets").GetComponent<Collider>()->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Wall");
  // A collider moved this frame is found where it is now.
  Obj("Wall").transform().SetPosition({0, 0, 20});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
}

TEST_F(PhysicsQueries, OverlapSphereListsWhatTouchesTheSpot) {
  Load(kLine);
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere({6, 0, 0.9f}, 0.5f)), (std::vector<std::string>{"Baskets"}));
  EXPECT_TRUE(Physics::OverlapSphere({6, 0, 1.1f}, 0.5f).empty());
  EXPECT_EQ(names(Physics::OverlapSphere({4.5f, 0, 0}, 1.1f)), (std::vector<std::string>{"Baskets", "Zone"}));
  EXPECT_EQ(names(Physics::OverlapSphere({4.5f, 0, 0}, 1.1f, ~(1 << 2))), (std::vector<std::string>{"Zone"}));
  EXPECT_TRUE(Physics::OverlapSphere({4.5f, 0, 0}, 1.1f, Physics::AllLayers, false).size() == 1);
}

}  // namespace
}  // namespace grocer
