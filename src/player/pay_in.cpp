#include "player/pay_in.h"

#include <algorithm>
#include <cmath>

namespace grocer {

int RoundHalfEven(double value) {
  double whole = std::floor(value);
  double rest = value - whole;
  if (rest > 0.5) whole += 1;
  else if (rest == 0.5 && std::fmod(whole, 2.0) != 0) whole += 1;
  return static_cast<int>(whole);
}

PayInPlan PayInPlan::Make(float balance, int need) {
  PayInPlan p;
  // Whatever the balance holds, the payment is at most the zone's need, so everything after
  // this line stays within int; the balance itself is kept in a double, which holds any float.
  p.owedFrom = std::max(need, 0);
  p.balanceFrom = balance > 0 ? std::floor(static_cast<double>(balance)) : 0;  // NaN fails the test
  p.paid = static_cast<int>(std::min(p.balanceFrom, static_cast<double>(p.owedFrom)));
  p.balanceTo = p.balanceFrom - p.paid;
  p.owedTo = p.owedFrom - p.paid;
  p.balanceParity_ = std::isfinite(p.balanceFrom) ? std::fmod(p.balanceFrom, 2.0) : 0;
  return p;
}

int PayInPlan::PaidAt(double u) const {
  u = std::clamp(u, 0.0, 1.0);
  // The balance s0 - paid x u is rounded, halves to even; only s0's parity decides where a half
  // goes, so the rounding runs on the parity and stays exact for balances far beyond int.
  return static_cast<int>(balanceParity_) - RoundHalfEven(balanceParity_ - paid * u);
}

int PayInPlan::OwedAt(double u) const {
  u = std::clamp(u, 0.0, 1.0);
  return RoundHalfEven(owedFrom - paid * u);
}

}  // namespace grocer
