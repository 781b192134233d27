#include "checkout/checkout_choice.h"

#include <algorithm>

namespace grocer {

namespace {

int FewestThenNearest(const std::vector<CheckOutCandidate>& candidates, bool onlyWorked) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const CheckOutCandidate& c = candidates[static_cast<size_t>(i)];
    if (!c.hasRoom || (onlyWorked && !c.worked)) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const CheckOutCandidate& b = candidates[static_cast<size_t>(best)];
    if (c.customers < b.customers || (c.customers == b.customers && c.distance < b.distance)) best = i;
  }
  return best;
}

}  // namespace

int ChooseCheckOut(const std::vector<CheckOutCandidate>& candidates, bool onlyWorked) {
  const int worked = FewestThenNearest(candidates, true);
  if (worked >= 0 || onlyWorked) return worked;
  return FewestThenNearest(candidates, false);
}

float ServeProgress(int total, int left) {
  // Avoids dividing by zero; 4 items with 1 left give 0.75.
  if (total == 0) return 0;
  return std::clamp(static_cast<float>(total - left) / static_cast<float>(total), 0.0f, 1.0f);
}

}  // namespace grocer
