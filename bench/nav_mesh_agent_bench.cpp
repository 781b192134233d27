// Cost per frame of the agent layer against the bare Detour crowd it drives: 50, 200 and 500
// customers walking to random destinations in a 40 x 40 store with rows of shelves. Each
// iteration runs our navigation step for the frames of one crowd step (two at 60 frames a second)
// and then one bare dtCrowd::update of that step on the same crowd; the counters give both and
// their ratio (the goal is at most 1.2). BM_SamplePositionLongReach is
// the spawner's search for the floor beside an entrance, 500 world units round it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/scene_loader.h"
#include "platform/time.h"

namespace grocer {
namespace {

std::string StoreScene() {
  std::string children =
      R"({"name":"Floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[40,1,40],"navigation":"Walkable"}]},
         {"name":"WallN","position":[0,1,20],"components":[{"type":"BoxCollider","size":[40,2,0.5]}]},
         {"name":"WallS","position":[0,1,-20],"components":[{"type":"BoxCollider","size":[40,2,0.5]}]},
         {"name":"WallE","position":[20,1,0],"components":[{"type":"BoxCollider","size":[0.5,2,40]}]},
         {"name":"WallW","position":[-20,1,0],"components":[{"type":"BoxCollider","size":[0.5,2,40]}]})";
  int n = 0;
  for (int x = -15; x <= 15; x += 5)
    for (int z = -12; z <= 12; z += 12)
      children += R"(,{"name":"Shelf)" + std::to_string(n++) + R"(","position":[)" + std::to_string(x) + ",1," +
                  std::to_string(z) + R"(],"components":[{"type":"BoxCollider","size":[1,2,8]}]})";
  return R"({"objects":[{"name":"Store","components":[{"type":"NavMeshSurface"}],"children":[)" + children + "]}]}";
}

glm::vec3 RandomSpot(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-19, 19);
  for (;;) {
    NavMeshHit hit;
    if (NavMesh::SamplePosition({u(rng), 0, u(rng)}, 2, NavMesh::AllAreas, hit)) return hit.position;
  }
}

void BM_AgentsFrame(benchmark::State& state) {
  Engine::Instance().Reset();
  Scene& scene = Engine::Instance().scene();
  SceneLoader::LoadString(scene, StoreScene(), "bench store");
  std::mt19937 rng(7);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& o = scene.CreateObject("Customer" + std::to_string(i));
    o.transform().SetPosition(RandomSpot(rng));
    auto& agent = o.AddComponent<NavMeshAgent>();
    agent.SetDestination(RandomSpot(rng));
    agents.push_back(&agent);
  }
  NavigationWorld& world = NavigationWorld::Instance();
  dtCrowd* crowd = world.crowd();
  const float dt = Time::kFixedStep;
  // Warm up so the paths are found and everybody walks.
  for (int i = 0; i < 30; ++i) world.Step(dt);

  using Clock = std::chrono::steady_clock;
  double layerSeconds = 0, crowdSeconds = 0;
  const int framesPerStep = static_cast<int>(std::lround(NavigationWorld::kCrowdStep / dt));
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int frame = 0; frame < framesPerStep; ++frame) world.Step(dt);
    auto t1 = Clock::now();
    crowd->update(NavigationWorld::kCrowdStep, nullptr);
    auto t2 = Clock::now();
    layerSeconds += std::chrono::duration<double>(t1 - t0).count();
    crowdSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    // Arrived customers pick a new spot (outside the measured parts).
    for (NavMeshAgent* a : agents)
      if (!a->hasPath() && !a->pathPending()) a->SetDestination(RandomSpot(rng));
  }
  double n = static_cast<double>(state.iterations());
  state.counters["layer_us"] = layerSeconds / n * 1e6;
  state.counters["bare_crowd_us"] = crowdSeconds / n * 1e6;
  state.counters["ratio"] = layerSeconds / crowdSeconds;
  Engine::Instance().Reset();
}
BENCHMARK(BM_AgentsFrame)->Arg(50)->Arg(200)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SamplePositionLongReach(benchmark::State& state) {
  Engine::Instance().Reset();
  SceneLoader::LoadString(Engine::Instance().scene(), StoreScene(), "bench store");
  NavigationWorld::Instance().Step(Time::kFixedStep);
  const glm::vec3 entrance(0, 0, -21);  // just outside the south wall
  for (auto _ : state) {
    NavMeshHit hit;
    benchmark::DoNotOptimize(NavMesh::SamplePosition(entrance, 500, NavMesh::AllAreas, hit));
  }
  Engine::Instance().Reset();
}
BENCHMARK(BM_SamplePositionLongReach)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grocer
