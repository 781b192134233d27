// Hours of the game playing itself from a fresh save (tests/support/autoplay_soak.h): through the
// guided quests, every stage opened, then on in free play, checked after every simulated hour
// (finite save and positions, balance never below zero and equal to its books, roster bounded,
// crates, products and notes accounted for) and restarted on the same save in free play.
// Run by hand: build/grocer_bench --benchmark_filter=AutoplaySoak.
#include <benchmark/benchmark.h>

#include <iostream>

#include "support/autoplay_soak.h"

namespace grocer {
namespace {

void BM_AutoplaySoak(benchmark::State& state) {
  testing::AutoplaySoakOptions options;
  options.seed = static_cast<uint32_t>(state.range(0));
  options.seconds = 4 * 3600;
  options.checkEvery = 3600;
  options.restartAt = 2.5 * 3600;
  testing::AutoplaySoakReport r;
  for (auto _ : state) r = testing::RunAutoplaySoak(options);
  state.counters["simulated_h"] = options.seconds / 3600;
  state.counters["complete_at_s"] = r.completeAt;
  state.counters["checks"] = r.checks;
  state.counters["most_customers"] = r.mostCustomers;
  state.counters["balance"] = r.balance;
  state.counters["free_play_crates_emptied"] = r.freePlayCratesEmptied;
  state.counters["free_play_notes_banked"] = r.freePlayNotesBanked;
  state.counters["free_play_sold"] = r.freePlaySold;
  for (const std::string& line : r.problems) std::cerr << line << "\n";
  if (r.completeAt < 0) state.SkipWithError("autoplay never opened the last stage");
  else if (!r.problems.empty()) state.SkipWithError("the save or the store went out of bounds");
}
BENCHMARK(BM_AutoplaySoak)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace grocer
