// How long the tween manager takes to advance a store full of tweens by one frame, and how many
// heap allocations that frame makes once every tween is running (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform_tweens.h"
#include "platform/tween_manager.h"

namespace {
std::atomic<long> allocationCount{0};
}  // namespace

// Every allocation of the bench binary goes through here, so a frame's allocations can be counted.
// (GCC cannot see that these new and delete belong together once inlined.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace grocer {
namespace {

// Advances frames the way Engine::Frame does, without the rest of the frame.
void RunFrames(benchmark::State& state) {
  TweenManager& manager = TweenManager::Instance();
  for (int i = 0; i < 3; ++i) {  // every tween started and its start values read
    ++Time::frameCount;
    manager.Update(Time::kFixedStep, Time::kFixedStep);
  }
  const long before = allocationCount.load();
  long frames = 0;
  for (auto _ : state) {
    ++Time::frameCount;
    manager.Update(Time::kFixedStep, Time::kFixedStep);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocationCount.load() - before) / static_cast<double>(frames);
  state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
}

void BM_TweenMoves(benchmark::State& state) {
  Engine::Instance().Reset();
  Scene& scene = Engine::Instance().scene();
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& item = scene.CreateObject("Item");
    Tweens::Move(item.transform(), glm::vec3(static_cast<float>(i), 1, 2), 1 + 0.001f * static_cast<float>(i % 100))
        .SetLoops(-1, LoopType::Yoyo);
  }
  RunFrames(state);
  Engine::Instance().Reset();
}
BENCHMARK(BM_TweenMoves)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TweenFloatValues(benchmark::State& state) {
  Engine::Instance().Reset();
  std::vector<float> fills(static_cast<size_t>(state.range(0)), 0.0f);
  for (float& fill : fills)
    Tweens::To([&fill] { return fill; }, [&fill](float v) { fill = v; }, 1.0f, 2).SetLoops(-1, LoopType::Restart);
  RunFrames(state);
  benchmark::DoNotOptimize(fills.data());
  Engine::Instance().Reset();
}
BENCHMARK(BM_TweenFloatValues)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grocer
