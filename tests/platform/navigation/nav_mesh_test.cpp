// The walkable area baked from a small store: floors are ground, shelves are cut out, the
// nearest walkable point is found within a distance (or not at all), area masks keep customers
// off areas they may not use, and paths go around shelves.
#include <gtest/gtest.h>

#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// A 10 x 10 floor (top at y = 0, x and z from -5 to 5) with a 2 x 2 shelf in the middle, and a
// strip of area 3 beside it (x from 5 to 7). Agents keep 0.5 from every edge.
constexpr const char* kStoreFloor = R"({"objects":[
  {"name":"Stage","components":[{"type":"NavMeshSurface","agentRadius":0.5,"cellSize":0.1}],"children":[
    {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[10,1,10],"navigation":"Walkable"}]},
    {"name":"Strip","position":[6,-0.5,0],"components":[{"type":"BoxCollider","size":[2,1,10],"navigation":"Walkable",
                                                        "navigationArea":3}]},
    {"name":"Shelf","position":[0,1,0],"components":[{"type":"BoxCollider","size":[2,2,2]}]},
    {"name":"Zone","position":[-3,0.5,-3],"components":[{"type":"BoxCollider","size":[1,1,1],"isTrigger":true}]}
  ]}]})";

class NavMeshTest : public testing::EngineTest {};

TEST_F(NavMeshTest, SampleFindsTheNearestWalkablePointWithinTheDistance) {
  Load(kStoreFloor);
  ASSERT_TRUE(NavMesh::IsReady());
  const int walkableOnly = 1 << NavMesh::WalkableArea;
  struct Case {
    const char* name;
    glm::vec3 point;
    float maxDistance;
    int mask;
    bool found;
    glm::vec3 expected;  // x and z compared; y is the floor
  };
  const Case cases[] = {
      {"on the floor", {-3, 0, 2}, 1, NavMesh::AllAreas, true, {-3, 0, 2}},
      {"above the floor", {-3, 1.5f, 2}, 2, NavMesh::AllAreas, true, {-3, 0, 2}},
      {"off the edge, within reach", {-7, 0, 2}, 3, NavMesh::AllAreas, true, {-4.5f, 0, 2}},
      {"off the edge, out of reach", {-7, 0, 2}, 2, NavMesh::AllAreas, false, {}},
      {"inside the shelf", {0, 0, 0.2f}, 3, NavMesh::AllAreas, true, {0, 0, 1.5f}},
      {"on the strip, any area", {6, 0, 0}, 1, NavMesh::AllAreas, true, {6, 0, 0}},
      {"on the strip, walkable area only", {6, 0, 0}, 3, walkableOnly, true, {4.95f, 0, 0}},
      {"on the strip, walkable area only, too far", {6.5f, 0, 0}, 1, walkableOnly, false, {}},
      {"only area 3", {-3, 0, 0}, 20, 1 << 3, true, {4.95f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshHit hit;
    bool found = NavMesh::SamplePosition(c.point, c.maxDistance, c.mask, hit);
    ASSERT_EQ(found, c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!found) continue;
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.15f);
    EXPECT_NEAR(hit.position.z, c.expected.z, 0.15f);
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    EXPECT_NEAR(hit.distance, glm::distance(c.point, hit.position), 1e-4f);
    EXPECT_LE(hit.distance, c.maxDistance);
  }
}

TEST_F(NavMeshTest, TriggersDoNotCutTheMesh) {
  Load(kStoreFloor);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({-3, 0, -3}, 0.2f, NavMesh::AllAreas, hit));
}

TEST_F(NavMeshTest, PathsGoAroundTheShelf) {
  Load(kStoreFloor);
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -3}, {0, 0, 3}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.back().z, 3, 0.15f);
  // The straight line would cross the shelf; the path bends around it, a radius off.
  for (size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GE(std::abs(path.corners[i].x), 1.4f);
  EXPECT_GT(path.Length(), 6.2f);

  // The strip is area 3: over walkable ground alone the path ends where the strip begins.
  ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, 0}, {6.5f, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_NEAR(path.corners.back().x, 6.5f, 0.15f);
  NavMeshPath walkable;
  ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, 0}, {6.5f, 0, 0}, 1 << NavMesh::WalkableArea, walkable));
  EXPECT_LT(walkable.corners.back().x, 5.05f);
  // Nothing walkable near the start: no path at all.
  EXPECT_FALSE(NavMesh::CalculatePath({-3, 0, 20}, {0, 0, 3}, NavMesh::AllAreas, walkable));
  EXPECT_EQ(walkable.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshTest, SurfaceWithNothingWalkableSaysWhich) {
  Load(R"({"objects":[{"name":"Stage2","components":[{"type":"NavMeshSurface"}],"children":[
           {"name":"Shelf","components":[{"type":"BoxCollider"}]}]}]})");
  EXPECT_FALSE(NavMesh::IsReady());
  EXPECT_TRUE(Log::Contains("navigation surface 'Stage2'"));
  EXPECT_TRUE(Log::Contains("Walkable"));
}

}  // namespace
}  // namespace grocer
