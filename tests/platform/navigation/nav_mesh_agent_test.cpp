// Walkers on the store's walkable area: a customer reaches its destination around a shelf,
// re-routes when an obstacle is switched on across its way, comes back onto the mesh when its
// agent is switched on again, and keeps walking when the store's next stage takes over.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <vector>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_world.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// A 20 x 20 floor with a wall across it along x = 0 from z = -10 to z = 6, leaving a gap near
// z = 8; a customer at (-5, 0, 0).
std::string Store(const std::string& extra = "") {
  return R"({"objects":[
    {"name":"Stage","components":[{"type":"NavMeshSurface"}],"children":[
      {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[20,1,20],"navigation":"Walkable"}]},
      {"name":"Wall","position":[0,1,-2],"components":[{"type":"BoxCollider","size":[1,2,16]}]}
    ]},)" + extra + R"(
    {"name":"Customer","position":[-5,0,0],"components":[{"type":"NavMeshAgent","speed":4,"acceleration":20}]}
  ]})";
}

class NavMeshAgentTest : public testing::EngineTest {
 protected:
  NavMeshAgent& Agent() { return *Obj("Customer").GetComponent<NavMeshAgent>(); }
  glm::vec3 Pos() { return Obj("Customer").transform().position(); }
  bool Arrived() {
    NavMeshAgent& a = Agent();
    return a.isOnNavMesh() && !a.pathPending() && a.remainingDistance() <= a.stoppingDistance &&
           (!a.hasPath() || glm::dot(a.velocity(), a.velocity()) <= 3);
  }
  // Steps until arrived (or the time runs out); fails if the walker ever stands in `box`.
  bool WalkUntilArrived(float seconds, const Aabb& forbidden) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Step();
      glm::vec3 p = Pos();
      EXPECT_FALSE(p.x > forbidden.min.x && p.x < forbidden.max.x && p.z > forbidden.min.z && p.z < forbidden.max.z)
          << "walked through at " << p.x << ", " << p.z;
      if (Arrived()) return true;
    }
    return false;
  }
};

// The wall's plan widened by the customer's radius, less a little for rounding.
const Aabb kWallPlan{{-0.9f, 0, -9.9f}, {0.9f, 2, 5.9f}};

TEST_F(NavMeshAgentTest, ReachesADestinationAroundAWall) {
  Load(Store());
  Step();
  ASSERT_TRUE(Agent().isOnNavMesh());
  EXPECT_NEAR(Pos().y, 0, 0.15f);
  ASSERT_TRUE(Agent().SetDestination({5, 0.7f, 0}));
  EXPECT_EQ(Agent().destination(), glm::vec3(5, 0.7f, 0));
  Step();
  EXPECT_TRUE(Agent().hasPath());
  EXPECT_GT(Agent().remainingDistance(), 10.0f + 5.0f);  // around the wall's end, not through it
  // Asked for again every frame, as customers do, the same destination does not restart it.
  for (int i = 0; i < 20 * 60 && !Arrived(); ++i) {
    ASSERT_TRUE(Agent().SetDestination({5, 0.7f, 0}));
    Step();
    glm::vec3 p = Pos();
    ASSERT_FALSE(p.x > kWallPlan.min.x && p.x < kWallPlan.max.x && p.z < kWallPlan.max.z) << p.x << ", " << p.z;
  }
  ASSERT_TRUE(Arrived());
  EXPECT_NEAR(Pos().x, 5, 0.1f);
  EXPECT_NEAR(Pos().z, 0, 0.1f);
  EXPECT_FALSE(Agent().hasPath());
  EXPECT_NEAR(Agent().remainingDistance(), 0, 0.06f);
  // The object turned to face where it walked: the last leg runs from the gap towards +x, -z.
  glm::vec3 f = Obj("Customer").transform().forward();
  EXPECT_GT(f.x, 0.3f);
  EXPECT_LT(f.z, -0.3f);
}

TEST_F(NavMeshAgentTest, StopsAtTheStoppingDistance) {
  Load(Store());
  Agent().stoppingDistance = 2;
  Step();
  ASSERT_TRUE(Agent().SetDestination({-5, 0, -8}));
  ASSERT_TRUE(WalkUntilArrived(10, Aabb{}));
  StepSeconds(1);
  float left = glm::distance(Pos(), Agent().destination());
  EXPECT_LT(left, 2.05f);
  EXPECT_GT(left, 0.5f);
}

TEST_F(NavMeshAgentTest, ReroutesWhenAnObstacleClosesItsWay) {
  // The wall leaves a gap at each end (|z| > 7); the customer heads for the near one at +z, then
  // a blocker is switched on in that gap and it must go round by the far one.
  Load(R"({"objects":[
    {"name":"Stage","components":[{"type":"NavMeshSurface"}],"children":[
      {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[20,1,20],"navigation":"Walkable"}]},
      {"name":"Wall","position":[0,1,0],"components":[{"type":"BoxCollider","size":[1,2,14]}]}
    ]},
    {"name":"Blocker","active":false,"position":[0,1,8.5],"components":[{"type":"NavMeshObstacle","size":[1,2,3]}]},
    {"name":"Customer","position":[-5,0,4],"components":[{"type":"NavMeshAgent","speed":4,"acceleration":20}]}
  ]})");
  Step();
  ASSERT_TRUE(Agent().SetDestination({5, 0, 4}));
  Step(30);
  ASSERT_GT(Pos().z, 4.5f);  // heading for the near gap at +z
  Obj("Blocker").SetActive(true);
  const Aabb wallAndBlocker{{-0.9f, 0, -6.9f}, {0.9f, 2, 10}};
  ASSERT_TRUE(WalkUntilArrived(30, wallAndBlocker));
  EXPECT_NEAR(Pos().x, 5, 0.1f);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 8.5f}, 0.4f, NavMesh::AllAreas, hit));

  // Switched off again, the gap is walkable again.
  Obj("Blocker").SetActive(false);
  Step();
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 8.5f}, 0.2f, NavMesh::AllAreas, hit));
}

TEST_F(NavMeshAgentTest, TurnedObstacleCarvesAlongItsLength) {
  // A long blocker turned 30 degrees: its local x axis runs towards (+x, -z) in the world.
  Load(Store(R"({"name":"Blocker","position":[-5,1,-5],"rotation":[0,30,0],
                 "components":[{"type":"NavMeshObstacle","size":[8,2,0.4]}]},)"));
  Step();
  const glm::vec3 along(std::cos(glm::radians(30.0f)), 0, -std::sin(glm::radians(30.0f)));
  const glm::vec3 c(-5, 0, -5);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition(c + along * 3.0f, 0.2f, NavMesh::AllAreas, hit));
  EXPECT_FALSE(NavMesh::SamplePosition(c - along * 3.0f, 0.2f, NavMesh::AllAreas, hit));
  const glm::vec3 across(along.z, 0, -along.x);
  EXPECT_TRUE(NavMesh::SamplePosition(c + along * 3.0f + across * 1.5f, 0.2f, NavMesh::AllAreas, hit));
  EXPECT_TRUE(NavMesh::SamplePosition(c + glm::vec3(3, 0, 1.5f), 0.2f, NavMesh::AllAreas, hit));
}

TEST_F(NavMeshAgentTest, SwitchingTheAgentOffAndOnPutsItBackOnTheMesh) {
  Load(Store());
  Step();
  NavMeshAgent& agent = Agent();
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  // Placed high above the floor while off, as the spawner does; switched on, it snaps down.
  Obj("Customer").transform().SetPosition({-3, 5.5f, 2});
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_NEAR(Pos().y, 0, 0.15f);
  EXPECT_NEAR(Pos().x, -3, 0.01f);
  // Game code that moves the object while the agent runs is followed too.
  Obj("Customer").transform().SetPosition({-6, 0, -6});
  Step();
  EXPECT_NEAR(Pos().x, -6, 0.1f);
  EXPECT_TRUE(agent.Warp({-7, 0, 3}));
  EXPECT_NEAR(Pos().z, 3, 0.01f);
}

TEST_F(NavMeshAgentTest, WalkerTurnedByGameCodeKeepsItsPlaceInTheCrowd) {
  // Staff turn themselves to face a shelf frame by frame; the crowd has no facing, so a turn
  // alone must neither take the walker off the crowd nor restart its path.
  Load(Store());
  Agent().updateRotation = false;
  Step();
  ASSERT_TRUE(Agent().SetDestination({-5, 0, -8}));
  bool arrived = false;
  for (int i = 0; i < 5 * 60 && !arrived; ++i) {
    Obj("Customer").transform().SetRotation(glm::angleAxis(0.05f * static_cast<float>(i), glm::vec3(0, 1, 0)));
    Step();
    arrived = Arrived();
  }
  EXPECT_TRUE(arrived) << "stuck at " << Pos().x << ", " << Pos().z;
  EXPECT_NEAR(Pos().z, -8, 0.1f);
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsItsPathAndGoesOnWhenReleased) {
  Load(Store());
  Step();
  ASSERT_TRUE(Agent().SetDestination({-5, 0, -8}));
  Step(20);
  Agent().isStopped = true;
  StepSeconds(1);
  glm::vec3 held = Pos();
  Step(30);
  EXPECT_NEAR(glm::distance(Pos(), held), 0, 0.01f);
  EXPECT_TRUE(Agent().hasPath());
  Agent().isStopped = false;
  ASSERT_TRUE(WalkUntilArrived(10, Aabb{}));
  Agent().ResetPath();
  EXPECT_FALSE(Agent().hasPath());
  EXPECT_EQ(Agent().remainingDistance(), 0);
}

TEST_F(NavMeshAgentTest, AgentsKeepWalkingWhenTheNextStageTakesOver) {
  // Stage 1's floor is larger (it reaches x = 15) and its own surface bakes when it is shown.
  Load(Store(R"(
    {"name":"Stage1","active":false,"components":[{"type":"NavMeshSurface"}],"children":[
      {"name":"Floor","position":[5,-0.5,0],"components":[{"type":"BoxCollider","size":[30,1,20],"navigation":"Walkable"}]}
    ]},)"));
  Step();
  NavMeshAgent* agent = &Agent();
  ASSERT_TRUE(agent->SetDestination({-5, 0, -8}));
  Step(10);
  Obj("Stage").SetActive(false);
  Obj("Stage1").SetActive(true);
  EXPECT_EQ(NavigationWorld::Instance().activeSurface(), Obj("Stage1").GetComponent<NavMeshSurface>());
  Step();
  EXPECT_EQ(&Agent(), agent);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->hasPath());
  ASSERT_TRUE(WalkUntilArrived(10, Aabb{}));
  // The new stage's ground is there to walk on; the old wall is not.
  ASSERT_TRUE(agent->SetDestination({12, 0, 0}));
  ASSERT_TRUE(WalkUntilArrived(20, Aabb{}));
  EXPECT_NEAR(Pos().x, 12, 0.1f);

  // A rebake of the active stage (the stage's run-time bake) keeps the agent too.
  ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
  Step(5);
  ASSERT_TRUE(Obj("Stage1").GetComponent<NavMeshSurface>()->BuildNavMesh());
  EXPECT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(WalkUntilArrived(20, Aabb{}));
  EXPECT_NEAR(Pos().x, 0, 0.1f);
}

// The crowd moves in steps of its own, fewer than the frames: between two steps the walker is
// shown on its way, so that every frame it moves on by about the same length.
TEST_F(NavMeshAgentTest, AWalkerMovesOnEveryFrameBetweenCrowdSteps) {
  Load(Store());
  Step();
  ASSERT_TRUE(Agent().SetDestination({-5, 0, -8}));
  Step(30);  // up to its speed
  std::vector<float> advances;
  float z = Pos().z;
  for (int i = 0; i < 20; ++i) {
    Step();
    advances.push_back(z - Pos().z);
    z = Pos().z;
  }
  const float speed = Agent().speed;
  for (size_t i = 0; i < advances.size(); ++i) {
    EXPECT_GT(advances[i], 0.6f * speed * Time::kFixedStep) << "frame " << i;
    EXPECT_LT(advances[i], 1.4f * speed * Time::kFixedStep) << "frame " << i;
  }
}

// Time left over from a crowd step does not outlive the world: two runs of the same frames give
// the same walk, also after one that ended halfway through a step.
TEST_F(NavMeshAgentTest, AClearedWorldStartsItsStepsAfresh) {
  auto walk = [this] {
    Engine::Instance().Reset();
    Load(Store());
    Step();
    EXPECT_TRUE(Agent().SetDestination({-5, 0, -8}));
    Step(6);  // seven frames: half a crowd step left over
    return Pos();
  };
  const glm::vec3 first = walk();
  const glm::vec3 second = walk();
  EXPECT_EQ(first, second);
}

// Walkers that do not look ahead for a way round the others still keep out of each other: two
// shoppers sent through each other's places pass and both arrive.
TEST_F(NavMeshAgentTest, WalkersWithoutLookAheadNeverWalkThroughEachOther) {
  Load(R"({"objects":[
    {"name":"Stage","components":[{"type":"NavMeshSurface"}],"children":[
      {"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[20,1,20],"navigation":"Walkable"}]}
    ]},
    {"name":"A","position":[-4,0,0],"components":[{"type":"NavMeshAgent","speed":3,"acceleration":14,"radius":0.3,"avoidWalkers":false}]},
    {"name":"B","position":[4,0,0.05],"components":[{"type":"NavMeshAgent","speed":3,"acceleration":14,"radius":0.3,"avoidWalkers":false}]}
  ]})");
  Step();
  NavMeshAgent& a = *Obj("A").GetComponent<NavMeshAgent>();
  NavMeshAgent& b = *Obj("B").GetComponent<NavMeshAgent>();
  ASSERT_TRUE(a.SetDestination({4, 0, 0}));
  ASSERT_TRUE(b.SetDestination({-4, 0, 0}));
  float closest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 20 * 60 && !(a.reachedDestination() && b.reachedDestination()); ++i) {
    Step();
    closest = std::min(closest, glm::distance(Obj("A").transform().position(), Obj("B").transform().position()));
  }
  EXPECT_TRUE(a.reachedDestination());
  EXPECT_TRUE(b.reachedDestination());
  EXPECT_GT(closest, 0.5f) << "their bodies (0.3 each) overlapped";
}

// The distance still to walk is kept between changes to the crowd: after each kind of change it
// is what a fresh look at the crowd gives (a bystander's reset forces the fresh look).
struct KeptDistanceCase {
  const char* name;
  void (*change)(class KeptDistanceTest&);
};
void PrintTo(const KeptDistanceCase& c, std::ostream* os) { *os << c.name; }

class KeptDistanceTest : public NavMeshAgentTest, public ::testing::WithParamInterface<KeptDistanceCase> {
 public:
  using NavMeshAgentTest::Agent;
  using NavMeshAgentTest::Obj;
  using NavMeshAgentTest::Step;
};

const KeptDistanceCase kKeptDistanceCases[] = {
    {"a frame walked", [](KeptDistanceTest& t) { t.Step(); }},
    {"a new destination", [](KeptDistanceTest& t) { t.Agent().SetDestination({-5, 0, -8}); }},
    {"the path reset", [](KeptDistanceTest& t) { t.Agent().ResetPath(); }},
    {"warped", [](KeptDistanceTest& t) { t.Agent().Warp({-8, 0, 4}); }},
    {"held", [](KeptDistanceTest& t) { t.Agent().isStopped = true; }},
    {"held, then let go",
     [](KeptDistanceTest& t) {
       t.Agent().isStopped = true;
       t.Step();
       (void)t.Agent().remainingDistance();
       t.Agent().isStopped = false;
     }},
    {"switched off", [](KeptDistanceTest& t) { t.Agent().SetEnabled(false); }},
    {"arrived",
     [](KeptDistanceTest& t) {
       for (int i = 0; i < 1200 && !t.Agent().reachedDestination(); ++i) t.Step();
     }},
    {"the next stage takes over",
     [](KeptDistanceTest& t) {
       t.Obj("Stage").SetActive(false);
       t.Obj("Stage1").SetActive(true);
     }},
};

TEST_P(KeptDistanceTest, FollowsEveryChangeOfTheCrowd) {
  Load(Store(R"(
    {"name":"Bystander","position":[5,0,-8],"components":[{"type":"NavMeshAgent"}]},
    {"name":"Stage1","active":false,"components":[{"type":"NavMeshSurface"}],"children":[
      {"name":"Floor","position":[5,-0.5,0],"components":[{"type":"BoxCollider","size":[30,1,20],"navigation":"Walkable"}]}
    ]},)"));
  Step();
  ASSERT_TRUE(Agent().SetDestination({5, 0, 0}));
  Step(20);
  const float before = Agent().remainingDistance();
  ASSERT_TRUE(std::isfinite(before));
  GetParam().change(*this);
  const float kept = Agent().remainingDistance();
  Obj("Bystander").GetComponent<NavMeshAgent>()->ResetPath();
  const float fresh = Agent().remainingDistance();
  EXPECT_NE(fresh, before) << "the change should move the distance, or the case shows nothing";
  EXPECT_EQ(kept, fresh);
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptDistanceTest, ::testing::ValuesIn(kKeptDistanceCases),
                         [](const ::testing::TestParamInfo<KeptDistanceCase>& info) {
                           return testing::CaseName(info.param.name);
                         });

}  // namespace
}  // namespace grocer
