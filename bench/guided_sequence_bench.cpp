// The whole guided start played in one sitting from a fresh save, headless, by the sensible player
// of tests/support/guided_play.h. Prints the game time each quest took and reports the whole
// sequence and its slowest quest; the run fails when a quest does not finish or the sequence does
// not reach free play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "support/guided_play.h"

namespace grocer {
namespace {

void BM_GuidedSequence(benchmark::State& state) {
  testing::GuidedPlayOptions options;
  options.seed = static_cast<uint32_t>(state.range(0));
  testing::GuidedPlayReport r;
  for (auto _ : state) {
    Log::SetEcho(false);
    PlayerPrefs::Detach();
    Engine::Instance().Reset();
    r = testing::PlayGuidedSequence(options, [] {
      Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    });
    Engine::Instance().Reset();
  }
  double slowest = 0;
  for (const testing::QuestTime& q : r.quests) {
    slowest = std::max(slowest, q.seconds);
    char line[256];
    std::snprintf(line, sizeof line, "%3d %6.1f s  %-20s %s", q.level, q.seconds, q.kind.c_str(), q.text.c_str());
    std::cerr << line << "\n";
  }
  for (const std::string& note : r.notes) std::cerr << "  " << note << "\n";
  state.counters["quests"] = static_cast<double>(r.quests.size());
  state.counters["game_minutes"] = r.seconds / 60;
  state.counters["slowest_quest_s"] = slowest;
  if (!r.scriptError.empty()) state.SkipWithError(("the player's script failed: " + r.scriptError).c_str());
  else if (!r.stuck.empty()) state.SkipWithError(("stuck at " + r.stuck).c_str());
  else if (!r.freePlay) state.SkipWithError("the sequence did not reach free play");
}
BENCHMARK(BM_GuidedSequence)->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace grocer
