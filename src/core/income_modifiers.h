// What income depends on besides the amount credited: the profit upgrade's multiplier and the
// popularity meter. Both belong to systems above the economy, which fill these readings in when
// their code is linked, so the economy knows neither of them.
#pragma once

#include <functional>

namespace grocer {

constexpr float kNewStorePopularity = 50;  ///< 0..100, the meter of a store that has never changed it

struct IncomeModifiers {
  using Reading = std::function<float()>;
  // Asked once when the economy starts: the multiplier of the scene's profit upgrade, read at
  // each credit. Empty, or a reading that finds none: income is not multiplied.
  std::function<Reading()> findProfitMultiplier;
  // The popularity meter now, 0..100; empty: a new store's popularity.
  Reading popularity;

  static IncomeModifiers& Hooks();
};

}  // namespace grocer
