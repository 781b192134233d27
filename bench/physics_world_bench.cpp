// Trigger contact detection per frame: 1,000 colliders moving about a 40 x 40 store, 100 of them
// trigger zones (goal: at most 0.5 ms per frame). Moving them is not measured.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace grocer {
namespace {

void BM_TriggerContacts(benchmark::State& state) {
  Engine::Instance().Reset();
  Scene& scene = Engine::Instance().scene();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> spot(-20, 20), step(-0.05f, 0.05f);
  const int total = static_cast<int>(state.range(0));
  const int triggers = total / 10;
  std::vector<Transform*> moving;
  for (int i = 0; i < total; ++i) {
    GameObject& o = scene.CreateObject("Thing" + std::to_string(i));
    o.transform().SetPosition({spot(rng), 0.5f, spot(rng)});
    if (i < triggers) {
      auto& zone = o.AddComponent<BoxCollider>();
      zone.isTrigger = true;
      zone.size = {2, 1, 2};
    } else if (i % 2) {
      o.AddComponent<SphereCollider>().radius = 0.4f;
    } else {
      auto& c = o.AddComponent<CapsuleCollider>();
      c.radius = 0.3f;
      c.height = 1.8f;
    }
    moving.push_back(&o.transform());
  }
  PhysicsWorld& world = PhysicsWorld::Instance();
  world.Step();
  for (auto _ : state) {
    state.PauseTiming();
    for (Transform* t : moving) t->Translate({step(rng), 0, step(rng)});
    state.ResumeTiming();
    world.Step();
  }
  state.counters["contacts"] = static_cast<double>(world.contactCount());
  Engine::Instance().Reset();
}
BENCHMARK(BM_TriggerContacts)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grocer
