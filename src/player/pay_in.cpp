#include "player/pay_in.h"

#include <algorithm>
#include <cfenv>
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
  p.balanceFrom = static_cast<int>(balance);
  p.balanceTo = std::max(p.balanceFrom - need, 0);
  p.owedFrom = need;
  p.owedTo = need - (p.balanceFrom - p.balanceTo);
  return p;
}

int PayInPlan::BalanceAt(double u) const {
  u = std::clamp(u, 0.0, 1.0);
  return RoundHalfEven(balanceFrom + (balanceTo - balanceFrom) * u);
}

int PayInPlan::OwedAt(double u) const {
  u = std::clamp(u, 0.0, 1.0);
  return RoundHalfEven(owedFrom + (owedTo - owedFrom) * u);
}

}  // namespace grocer
