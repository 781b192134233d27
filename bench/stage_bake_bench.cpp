// Cost of baking a store stage's walkable area while the game runs. A stage's surface is baked
// in the frame its stage is bought, so the bake of the largest (last) stage must stay well inside
// one frame's slack (the goal is at most 30 ms). The store is the game scene with every zone
// bought and the last stage open, as a player meets it.
#include <benchmark/benchmark.h>

#include <string>

#include "core/saved_keys.h"
#include "expansion/buy_trigger.h"
#include "expansion/store_control.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_data.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/player_prefs.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace grocer {
namespace {

void BM_LastStageBake(benchmark::State& state) {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  const std::string scenePath = std::string(GROCER_ASSETS_DIR) + "/scenes/game.json";
  Engine::Instance().LoadSceneNow(scenePath);
  std::vector<std::string> bought;
  for (BuyTrigger* zone : Engine::Instance().scene().FindObjectsOfType<BuyTrigger>(true))
    bought.push_back(
        SavedKeys::ZoneBought(zone->name(), SavedKeys::StageNameOf(zone->gameObject()), zone->triggerType));
  StoreControl* store = Engine::Instance().scene().FindObjectOfType<StoreControl>(true);
  const int last = store ? store->StageCount() - 1 : 0;
  Engine::Instance().Reset();
  for (const std::string& key : bought) PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::SetInt(SavedKeys::NavmeshLevel, last);
  Engine::Instance().LoadSceneNow(scenePath);
  Engine::Instance().Frame(Time::kFixedStep);
  store = Engine::Instance().scene().FindObjectOfType<StoreControl>();
  NavMeshSurface* surface = store && last < static_cast<int>(store->navigationSurfaces.size())
                                ? store->navigationSurfaces[static_cast<size_t>(last)].Get()
                                : nullptr;
  if (!surface) {
    state.SkipWithError("the game scene has no surface for its last stage");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
  state.counters["stage"] = last;
  state.counters["tiles"] = surface->data() ? surface->data()->tileCount() : 0;
  Engine::Instance().Reset();
}
BENCHMARK(BM_LastStageBake)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace grocer
