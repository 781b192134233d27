/*
 * Ranks tills in one pass and turns item counts into a bar fraction, keeping no state.
 */
#include "checkout/checkout_choice.h"

#include <algorithm>

namespace grocer {

int ChooseCheckOut(const std::vector<CheckOutCandidate>& candidates) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const CheckOutCandidate& c = candidates[static_cast<size_t>(i)];
    if (!c.hasRoom) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const CheckOutCandidate& b = candidates[static_cast<size_t>(best)];
    // Strict comparisons keep the earlier till on a full tie. Queues 2, 1, 1 at distances 3, 5, 4
    // give index 2.
    if (c.customers < b.customers || (c.customers == b.customers && c.distance < b.distance)) best = i;
  }
  return best;
}

float ServeProgress(int total, int left) {
  // Avoids dividing by zero; 4 items with 1 left give 0.75.
  if (total == 0) return 0;
  return std::clamp(static_cast<float>(total - left) / static_cast<float>(total), 0.0f, 1.0f);
}

}  // namespace grocer
