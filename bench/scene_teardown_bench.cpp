// Cost of loading and clearing a scene of many plain objects: the scene change that frees every
// object, and a refused load that frees what it had built. Both must grow with the number of
// objects, not its square (25k objects took 0.56 s and 100k 7.8 s when each freed object closed
// its own slot): compare the per-object time across the sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/field_codec.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace grocer {
namespace {

// `roots` objects at the top of the scene, each with one child.
std::string FlatScene(long roots) {
  std::string text = R"({"objects": [)";
  for (long i = 0; i < roots; ++i) text += std::string(i ? "," : "") + R"({"name": "A", "children": [{"name": "B"}]})";
  return text + "]}";
}

void BM_SceneClearOfPlainObjects(benchmark::State& state) {
  Log::SetEcho(false);
  const std::string text = FlatScene(state.range(0) / 2);
  for (auto _ : state) {
    state.PauseTiming();
    Scene scene;
    SceneLoader::LoadString(scene, text);
    state.ResumeTiming();
    scene.Clear(false);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneClearOfPlainObjects)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A load refused at its last object: everything it built is freed again.
void BM_RefusedLoadDiscardsWhatItBuilt(benchmark::State& state) {
  Log::SetEcho(false);
  std::string text = FlatScene(state.range(0) / 2);
  text.insert(text.size() - 2, R"(,{"name": "Bad", "layer": "x"})");
  for (auto _ : state) {
    Scene scene;
    try {
      SceneLoader::LoadString(scene, text);
    } catch (const SceneError&) {}
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefusedLoadDiscardsWhatItBuilt)->Arg(25000)->Arg(90000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grocer
