// Searches of the walkable area with a long reach are cut down to the built tiles: the cut box
// must find exactly the polygons, in exactly the order, that the box as asked finds, on a baked
// store whose tiles were rebuilt round a carving crate stack, for boxes that reach past the tiles
// on both sides, one side only, and just either side of the cut's margin.
#include "platform/navigation/query_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_data.h"
#include "platform/navigation/navigation_world.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

struct QueryBoxCase {
  std::string name;
  glm::vec3 offset;     ///< world units from the middle of the tiles
  glm::vec3 tileScale;  ///< half size: this share of the tiles' half size...
  glm::vec3 margins;    ///< ...plus this many margins (tile widths)
  bool narrowed;        ///< whether the box is expected to be cut
};

class QueryBoxTest : public testing::EngineTest, public ::testing::WithParamInterface<QueryBoxCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Load(R"({"objects":[
      {"name":"Stage","components":[{"type":"NavMeshSurface"}],"children":[
        {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[20,1,20],"navigation":"Walkable"}]},
        {"name":"Wall","position":[0,1,-2],"components":[{"type":"BoxCollider","size":[1,2,16]}]}
      ]},
      {"name":"Crates","position":[4,1,4],"components":[{"type":"NavMeshObstacle","size":[2,2,2]}]}
    ]})");
    Step(2);  // the crates' tiles are rebuilt
  }

  static std::vector<dtPolyRef> Polygons(const NavMeshData& data, const glm::vec3& center, const glm::vec3& half) {
    std::vector<dtPolyRef> polys(2048);
    int count = 0;
    dtQueryFilter filter;
    data.query()->queryPolygons(&center.x, &half.x, &filter, polys.data(), &count, static_cast<int>(polys.size()));
    polys.resize(static_cast<size_t>(count));
    return polys;
  }
};

TEST_P(QueryBoxTest, FindsThePolygonsOfTheBoxAsAsked) {
  const QueryBoxCase& c = GetParam();
  NavMeshData* data = NavigationWorld::Instance().activeData();
  ASSERT_NE(data, nullptr);
  ASSERT_NE(data->tileBounds(), nullptr);
  const Aabb tiles = *data->tileBounds();
  const glm::vec3 middle = (tiles.min + tiles.max) * 0.5f;
  const glm::vec3 center = middle + c.offset;
  const glm::vec3 half = (tiles.max - tiles.min) * 0.5f * c.tileScale + c.margins * data->tileWidth();

  const QueryBox box = NarrowQueryBox(center, half, tiles, data->tileWidth());
  EXPECT_EQ(box.center != center || box.halfExtents != half, c.narrowed);
  const std::vector<dtPolyRef> asked = Polygons(*data, center, half);
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(Polygons(*data, box.center, box.halfExtents), asked);
}

INSTANTIATE_TEST_SUITE_P(
    Reaches, QueryBoxTest,
    ::testing::Values(QueryBoxCase{"SpawnReachFromInside", {0, 0, -5}, {1, 1, 1}, {80, 80, 80}, true},
                      QueryBoxCase{"SpawnReachFromFarOutside", {300, 0, 300}, {1, 1, 1}, {80, 80, 80}, true},
                      QueryBoxCase{"TallColumnOverTheFloor", {2, 0, 2}, {0, 1, 0}, {0.2f, 40, 0.2f}, true},
                      QueryBoxCase{"ShortReachInside", {2, 0, 2}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, false},
                      QueryBoxCase{"PastOneSideOnly", {8, 0, 0}, {1, 0, 0}, {2.5f, 0.3f, 0.3f}, false},
                      QueryBoxCase{"JustPastTwiceTheMargin", {0, 0, 0}, {1, 1, 1}, {2.01f, 2.01f, 2.01f}, true},
                      QueryBoxCase{"JustShortOfTwiceTheMargin", {0, 0, 0}, {1, 1, 1}, {1.99f, 1.99f, 1.99f}, false}),
    [](const ::testing::TestParamInfo<QueryBoxCase>& info) { return info.param.name; });

using QueryBoxSampleTest = QueryBoxTest;

TEST_F(QueryBoxSampleTest, SamplePositionWithALongReachFindsTheNearestCornerOfTheFloor) {
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({100, 0, 100}, 500, NavMesh::AllAreas, hit));
  // The floor ends a walker's radius inside its 20 x 20 edge, rounded out to whole voxels.
  EXPECT_NEAR(hit.position.x, 9.2f, 0.15f);
  EXPECT_NEAR(hit.position.z, 9.2f, 0.15f);
  EXPECT_FALSE(NavMesh::SamplePosition({100, 0, 100}, 100, NavMesh::AllAreas, hit));
}

}  // namespace
}  // namespace grocer
