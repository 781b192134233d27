// Hours of simulated play of the first store per seed, checked after every simulated hour
// (tests/support/save_soak.h): saved values and positions finite, balance never below zero and
// equal to its books, customer roster bounded, crates, products and notes accounted for, and a
// restart halfway that brings everything back. Run by hand: build/grocer_bench --benchmark_filter=SaveSoak.
#include <benchmark/benchmark.h>

#include <iostream>

#include "support/save_soak.h"

namespace grocer {
namespace {

void BM_SaveSoak(benchmark::State& state) {
  testing::SaveSoakOptions options;
  options.seed = static_cast<uint32_t>(state.range(0));
  options.seconds = 3 * 3600;
  options.restartHalfway = true;
  testing::SaveSoakReport r;
  for (auto _ : state) r = testing::RunSaveSoak(options);
  state.counters["checks"] = r.checks;
  state.counters["most_customers"] = r.mostCustomers;
  state.counters["balance"] = r.balance;
  state.counters["crates_delivered"] = r.ledger.cratesDelivered;
  state.counters["products_sold"] = r.ledger.productsSold;
  state.counters["notes_banked"] = r.ledger.notesBanked;
  for (const std::string& line : r.problems) std::cerr << line << "\n";
  if (!r.problems.empty()) state.SkipWithError("the save or the store went out of bounds");
}
BENCHMARK(BM_SaveSoak)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace grocer
