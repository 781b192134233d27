// Painting cost: one frame of mopping with every dirt spot of a full store active (16 spots of
// 64 x 64 cells), the mop's brush sweeping across one of them. Goal: at most 0.05 ms of painting
// work per frame. A second case adds the clearing and re-arming a cleaned spot costs.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/paint/paint_brush.h"
#include "platform/paint/paintable_mask.h"
#include "platform/player_prefs.h"
#include "platform/scene_loader.h"
#include "platform/time.h"

namespace grocer {
namespace {

constexpr int kSpots = 16;

void LoadSpots() {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  std::string objects;
  for (int i = 0; i < kSpots; ++i)
    objects += R"({"name":"Spot)" + std::to_string(i) + R"(","position":[)" + std::to_string((i % 4) * 4) + ",0," +
               std::to_string((i / 4) * 4) + R"(],"components":[{"type":"PaintableMask","resolution":64,"size":[2.5,2.5],"threshold":2}]},)";
  SceneLoader::LoadString(Engine::Instance().scene(),
                          R"({"objects":[)" + objects + R"({"name":"Mop","components":[{"type":"PaintBrush","radius":0.45}]}]})",
                          "bench.json");
  Engine::Instance().Frame(Time::kFixedStep);
  for (PaintableMask* mask : Engine::Instance().scene().FindObjectsOfType<PaintableMask>()) mask->Activate();
}

void BM_MoppingFrameAllSpotsActive(benchmark::State& state) {
  LoadSpots();
  PaintBrush& brush = *Engine::Instance().scene().Find("Mop")->GetComponent<PaintBrush>();
  Transform& t = brush.transform();
  float x = -1.3f, z = -1.3f;
  for (auto _ : state) {
    // A walking step of a frame: about 0.07 units, row after row over the first spot.
    x += 0.07f;
    if (x > 1.3f) {
      x = -1.3f;
      z = z > 1.3f ? -1.3f : z + 0.3f;
    }
    state.PauseTiming();
    t.SetPosition({x, 0.05f, z});
    state.ResumeTiming();
    benchmark::DoNotOptimize(brush.PaintAll());
  }
  state.counters["spots"] = kSpots;
}
BENCHMARK(BM_MoppingFrameAllSpotsActive)->Unit(benchmark::kMicrosecond);

void BM_CleanAndRearmASpot(benchmark::State& state) {
  LoadSpots();
  PaintableMask& mask = *Engine::Instance().scene().Find("Spot0")->GetComponent<PaintableMask>();
  for (auto _ : state) {
    mask.mask().Stamp(0.5f, 0.5f, 0.6f, 0.6f);
    mask.Clear();
  }
}
BENCHMARK(BM_CleanAndRearmASpot)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grocer
