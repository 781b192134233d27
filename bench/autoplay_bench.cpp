// Autoplay's pace. BM_AutoplayFreshSave runs the real command line, `--headless --autoplay` from a
// fresh save until the quests are done and the last stage is open, and reports the game seconds it
// took and the wall seconds (the goal: under 60 s of wall time). BM_AutoplayLook times one look at
// the grown store with every stage open: the shown-objects dump, reading it and choosing a goal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/state_dump.h"
#include "autoplay/planner.h"
#include "autoplay/world_view.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/time.h"

namespace grocer {
namespace {

void BM_AutoplayFreshSave(benchmark::State& state) {
  Log::SetEcho(false);
  const std::filesystem::path save = std::filesystem::temp_directory_path() / "grocer-autoplay-bench";
  for (auto _ : state) {
    std::filesystem::remove_all(save);
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    int code = RunApp({"--headless", "--autoplay", "--seconds", "7200", "--save-dir", save.string()}, out, err);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (code != 0 || out.str().find("autoplay: complete") == std::string::npos) state.SkipWithError("autoplay did not complete");
    state.counters["game_s"] = Time::time;
    state.counters["wall_s"] = wall;
  }
  std::filesystem::remove_all(save);
}
BENCHMARK(BM_AutoplayFreshSave)->Iterations(1)->Unit(benchmark::kSecond);

void BM_AutoplayLook(benchmark::State& state) {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  PlayerPrefs::SetInt("NavmeshLevel", 3);
  Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  for (int i = 0; i < 60 * 6; ++i) Engine::Instance().Frame(Time::kFixedStep);
  for (auto _ : state) {
    nlohmann::json dump = DumpState(DumpScope::Shown);
    autoplay::WorldView world = autoplay::ReadWorld(dump);
    benchmark::DoNotOptimize(autoplay::ChooseGoal(world));
  }
  Engine::Instance().Reset();
}
BENCHMARK(BM_AutoplayLook)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grocer
