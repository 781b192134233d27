#include "platform/tween_round.h"

#include <climits>
#include <cmath>

namespace grocer {

namespace {
// A margin far wider than the rounding of the products below (about 1e-16 each) and far
// narrower than a frame: a moment this close to a round's edge goes to the division.
constexpr double kMargin = 1e-9;

int Divided(double seconds, double roundSeconds) { return static_cast<int>(std::floor(seconds / roundSeconds)); }

// Strictly inside rounds [round, round + 1), away from both edges: the divided value lands
// inside too, whatever the rounding.
bool PlainlyInside(double seconds, double roundSeconds, int round) {
  const double begin = static_cast<double>(round) * roundSeconds * (1 + kMargin);
  const double end = static_cast<double>(round + 1) * roundSeconds * (1 - kMargin);
  return seconds >= begin && seconds < end;
}

}  // namespace

int RoundOf(double seconds, double roundSeconds, int hint) {
  if (hint < 0 || hint >= INT_MAX - 1) return Divided(seconds, roundSeconds);
  if (PlainlyInside(seconds, roundSeconds, hint)) return hint;
  if (PlainlyInside(seconds, roundSeconds, hint + 1)) return hint + 1;
  return Divided(seconds, roundSeconds);
}

}  // namespace grocer
