// Long runs of the first store from many seeds, headless, with the shopkeeper at the first till
// (tests/support/customer_soak.h). Reports, over 15 simulated minutes a seed, the customers that
// froze without their patience running, the stretches in which the worked queue sold nothing for
// longer than its front customer's serving time plus a walk up, and the shelves that offered
// products they do not hold; the run fails when any of these is not zero.
#include <benchmark/benchmark.h>

#include <iostream>

#include "support/customer_soak.h"

namespace grocer {
namespace {

void BM_CustomerSoak(benchmark::State& state) {
  testing::SoakOptions options;
  options.seed = static_cast<uint32_t>(state.range(0));
  options.seconds = 900;
  testing::SoakReport r;
  for (auto _ : state) r = testing::RunCustomerSoak(options);
  state.counters["entered"] = r.entered;
  state.counters["sales"] = r.sales;
  state.counters["frozen"] = static_cast<double>(r.frozen.size());
  state.counters["sale_gaps"] = static_cast<double>(r.saleGaps.size());
  state.counters["phantoms"] = static_cast<double>(r.phantoms.size());
  for (const auto* list : {&r.frozen, &r.saleGaps, &r.phantoms})
    for (const std::string& line : *list) std::cerr << line << "\n";
  if (!r.frozen.empty() || !r.saleGaps.empty() || !r.phantoms.empty())
    state.SkipWithError("customers froze, a queue stopped selling or a shelf offered missing products");
}
BENCHMARK(BM_CustomerSoak)->DenseRange(1, 12)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace grocer
