// A kept sample answers exactly as a fresh search of the mesh does, after every change that can
// alter the answer: a carving box switched on or off under the spot, another spot, reach or area
// mask, another mesh taking over.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/game_object.h"
#include "platform/navigation/kept_sample.h"
#include "platform/navigation/nav_mesh.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// A 20 x 20 floor, a strip of area 3 beside it, a carving blocker (off) and a second, smaller
// surface (off) that takes over when switched on.
constexpr const char* kKeptSampleStore = R"({"objects":[
  {"name":"Stage","components":[{"type":"NavMeshSurface"}],"children":[
    {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[20,1,20],"navigation":"Walkable"}]},
    {"name":"Strip","position":[11,-0.5,0],"components":[{"type":"BoxCollider","size":[2,1,20],"navigation":"Walkable",
                                                         "navigationArea":3}]}
  ]},
  {"name":"Blocker","active":false,"position":[0,1,0],"components":[{"type":"NavMeshObstacle","size":[3,2,3]}]},
  {"name":"Small","active":false,"components":[{"type":"NavMeshSurface"}],"children":[
    {"name":"Pad","position":[-6,-0.5,-6],"components":[{"type":"BoxCollider","size":[4,1,4],"navigation":"Walkable"}]}
  ]}
]})";

class KeptSampleTest : public testing::EngineTest {};

struct KeptSampleStep {
  const char* name;
  const char* switched;  // the object switched before the question (null: nothing changes)
  bool on;
  glm::vec3 point;
  float maxDistance;
  int areaMask;
};

TEST_F(KeptSampleTest, AnswersAsAFreshSearchAfterEveryChange) {
  Load(kKeptSampleStore);
  Step();
  const glm::vec3 middle(0, 0, 0.4f);
  const KeptSampleStep steps[] = {
      {"first question", nullptr, false, middle, 0.3f, NavMesh::AllAreas},
      {"asked again", nullptr, false, middle, 0.3f, NavMesh::AllAreas},
      {"a carve switched on under it", "Blocker", true, middle, 0.3f, NavMesh::AllAreas},
      {"asked again under the carve", nullptr, false, middle, 0.3f, NavMesh::AllAreas},
      {"a longer reach", nullptr, false, middle, 4, NavMesh::AllAreas},
      {"the carve switched off", "Blocker", false, middle, 4, NavMesh::AllAreas},
      {"another spot", nullptr, false, {11, 0, 0}, 1, NavMesh::AllAreas},
      {"walkable floor only", nullptr, false, {11, 0, 0}, 1, 1 << NavMesh::WalkableArea},
      {"minus zero for zero", nullptr, false, {-0.0f, 0, 0.4f}, 0.3f, NavMesh::AllAreas},
      {"another mesh takes over", "Small", true, {-6, 0, -6}, 1, NavMesh::AllAreas},
      {"a spot off the new mesh", nullptr, false, middle, 0.3f, NavMesh::AllAreas},
      {"the first mesh back", "Small", false, middle, 0.3f, NavMesh::AllAreas},
  };
  KeptSample kept;
  for (const KeptSampleStep& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.switched) {
      Obj(step.switched).SetActive(step.on);
      Step();
    }
    NavMeshHit fresh, remembered;
    const bool found = NavMesh::SamplePosition(step.point, step.maxDistance, step.areaMask, fresh);
    ASSERT_EQ(kept.Sample(step.point, step.maxDistance, step.areaMask, remembered), found);
    EXPECT_EQ(remembered.hit, fresh.hit);
    EXPECT_EQ(remembered.position, fresh.position);
    EXPECT_EQ(std::signbit(remembered.position.x), std::signbit(fresh.position.x));
    EXPECT_EQ(remembered.distance, fresh.distance);
    EXPECT_EQ(remembered.area, fresh.area);
  }
}

}  // namespace
}  // namespace grocer
