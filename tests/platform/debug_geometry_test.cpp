// The developer view's data: the walkable area as filled polygons lying on the floor, a
// wireframe per collider in its kind's colour, carving boxes and the paths agents walk.
#include <gtest/gtest.h>

#include "platform/debug_geometry.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class DebugGeometryTest : public testing::EngineTest {};

TEST_F(DebugGeometryTest, ShowsMeshCollidersObstaclesAndPaths) {
  Load(R"({"objects":[
    {"name":"Stage","components":[{"type":"NavMeshSurface"}],"children":[
      {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[10,1,10],"navigation":"Walkable"}]},
      {"name":"Shelf","position":[0,1,0],"components":[{"type":"BoxCollider","size":[1,2,4]}]}]},
    {"name":"Zone","position":[3,0,3],"components":[{"type":"SphereCollider","isTrigger":true}]},
    {"name":"Pallet","position":[-3,0.5,3],"components":[{"type":"NavMeshObstacle"}]},
    {"name":"Customer","position":[-3,0,0],"components":[{"type":"NavMeshAgent"}]}]})");
  Step();
  ASSERT_TRUE(Obj("Customer").GetComponent<NavMeshAgent>()->SetDestination({3, 0, 0}));
  Step();
  DebugGeometry g = CollectDebugGeometry();
  ASSERT_FALSE(g.triangles.empty());
  float area = 0;
  for (const auto& t : g.triangles) {
    EXPECT_NEAR(t.a.y, 0, 0.2f);
    area += 0.5f * glm::length(glm::cross(t.b - t.a, t.c - t.a));
  }
  // The floor inside its edge margin (a ledge cell and the radius rounded up to whole cells,
  // 0.8), less the shelf's plan widened by 0.6 and the pallet's widened by 0.5.
  EXPECT_NEAR(area, 8.4f * 8.4f - 2.2f * 5.2f - 2 * 2, 4);
  auto count = [&](Color c) {
    int n = 0;
    for (const auto& l : g.lines) n += l.color == c;
    return n;
  };
  EXPECT_EQ(count({1.0f, 0.55f, 0.1f}), 24);   // two solid boxes
  EXPECT_GT(count({0.2f, 0.9f, 0.3f}), 0);     // the zone's sphere
  EXPECT_EQ(count({0.95f, 0.15f, 0.15f}), 12);  // the carving box
  EXPECT_GE(count({1.0f, 0.95f, 0.2f}), 2);     // the way round the shelf has a turn
  DebugGeometryOptions onlyPaths{false, false, true, false};
  EXPECT_EQ(CollectDebugGeometry(onlyPaths).lines.size(), static_cast<size_t>(count({1.0f, 0.95f, 0.2f})));
}

}  // namespace
}  // namespace grocer
