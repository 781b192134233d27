// The physics world with 1,000 colliders moving about a 40 x 40 store, 100 of them trigger zones.
// BM_TriggerContacts: the per-frame trigger contact step (goal: at most 0.25 ms per frame).
// BM_OverlapSphere and BM_Raycast: the questions customers ask (is someone standing on this spot,
// is the basket point straight ahead), 100 of each per frame after everything moved, as in a
// busy store. Moving the colliders is not measured.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace grocer {
namespace {

struct MovingStore {
  std::mt19937 rng{3};
  std::uniform_real_distribution<float> spot{-20, 20}, step{-0.05f, 0.05f};
  std::vector<Transform*> moving;

  explicit MovingStore(int total) {
    Engine::Instance().Reset();
    Scene& scene = Engine::Instance().scene();
    const int triggers = total / 10;
    for (int i = 0; i < total; ++i) {
      GameObject& o = scene.CreateObject("Thing" + std::to_string(i));
      o.transform().SetPosition({spot(rng), 0.5f, spot(rng)});
      if (i < triggers) {
        auto& zone = o.AddComponent<BoxCollider>();
        zone.SetIsTrigger(true);
        zone.SetSize({2, 1, 2});
      } else if (i % 2) {
        o.AddComponent<SphereCollider>().SetRadius(0.4f);
      } else {
        auto& c = o.AddComponent<CapsuleCollider>();
        c.SetRadius(0.3f);
        c.SetHeight(1.8f);
      }
      moving.push_back(&o.transform());
    }
    PhysicsWorld::Instance().Step();
  }
  ~MovingStore() { Engine::Instance().Reset(); }
  void Move() {
    for (Transform* t : moving) t->Translate({step(rng), 0, step(rng)});
  }
};

void BM_TriggerContacts(benchmark::State& state) {
  MovingStore store(static_cast<int>(state.range(0)));
  PhysicsWorld& world = PhysicsWorld::Instance();
  for (auto _ : state) {
    state.PauseTiming();
    store.Move();
    state.ResumeTiming();
    world.Step();
  }
  state.counters["contacts"] = static_cast<double>(world.contactCount());
}
BENCHMARK(BM_TriggerContacts)->Arg(1000)->Unit(benchmark::kMicrosecond);

constexpr int kQueriesPerFrame = 100;

void BM_OverlapSphere(benchmark::State& state) {
  MovingStore store(static_cast<int>(state.range(0)));
  size_t found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store.Move();
    state.ResumeTiming();
    for (int q = 0; q < kQueriesPerFrame; ++q)
      found += Physics::OverlapSphere({store.spot(store.rng), 0, store.spot(store.rng)}, 0.5f).size();
  }
  state.counters["found_per_query"] =
      static_cast<double>(found) / static_cast<double>(state.iterations() * kQueriesPerFrame);
}
BENCHMARK(BM_OverlapSphere)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  MovingStore store(static_cast<int>(state.range(0)));
  std::uniform_real_distribution<float> angle(0, 6.2831853f);
  int hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store.Move();
    state.ResumeTiming();
    for (int q = 0; q < kQueriesPerFrame; ++q) {
      float a = angle(store.rng);
      RaycastHit hit;
      hits += Physics::Raycast({store.spot(store.rng), 0.7f, store.spot(store.rng)}, {std::cos(a), 0, std::sin(a)}, hit);
    }
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * kQueriesPerFrame);
}
BENCHMARK(BM_Raycast)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grocer
