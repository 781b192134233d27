// Cost of resolving a scene's references at load: one component naming the same object many times
// over (each reference kept a copy of every resolution queued before it: 10k references took
// 10 s, 100k more than 300 s), and references to many objects side by side (each lookup walked
// the siblings: 100k references into 90k siblings took 53 s). Compare the per-reference time
// across the sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace grocer {
namespace {

class ReferenceList : public Component {
 public:
  std::vector<Ref<GameObject>> targets;
};

}  // namespace
}  // namespace grocer

using namespace grocer;

GROCER_COMPONENT(ReferenceList, t) { t.Field("targets", &ReferenceList::targets); }

namespace grocer {
namespace {

void BM_LoadResolvesManyReferences(benchmark::State& state) {
  Log::SetEcho(false);
  std::string targets;
  for (long i = 0; i < state.range(0); ++i) targets += std::string(i ? "," : "") + "\"Shelf/Slot\"";
  const std::string text = R"({"objects": [{"name": "Shelf", "children": [{"name": "Slot"}]},
                                {"name": "List", "components": [{"type": "ReferenceList", "targets": [)" +
                           targets + "]}]}]}";
  for (auto _ : state) {
    Scene scene;
    SceneLoader::LoadString(scene, text);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadResolvesManyReferences)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Side by side objects, each named by a reference (each lookup walked the siblings before it).
void BM_LoadResolvesReferencesAmongManySiblings(benchmark::State& state) {
  Log::SetEcho(false);
  std::string slots, targets;
  for (long i = 0; i < state.range(0); ++i) {
    slots += std::string(i ? "," : "") + R"({"name": "Slot)" + std::to_string(i) + "\"}";
    targets += std::string(i ? "," : "") + "\"Shelf/Slot" + std::to_string(i) + "\"";
  }
  const std::string text = R"({"objects": [{"name": "Shelf", "children": [)" + slots + R"(]},
                                {"name": "List", "components": [{"type": "ReferenceList", "targets": [)" +
                           targets + "]}]}]}";
  for (auto _ : state) {
    Scene scene;
    SceneLoader::LoadString(scene, text);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadResolvesReferencesAmongManySiblings)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grocer
