// CheckoutChoice: which till a customer who has finished shopping queues at: among the tills with
// room in their queue, the one with the fewest customers, then the nearest, then the first
// registered.
#pragma once

#include <vector>

namespace grocer {

struct CheckOutCandidate {
  int customers = 0;    ///< queue length now
  float distance = 0;   ///< world units from the customer
  bool hasRoom = true;  ///< fewer customers than queue points
};

// Index of the chosen till, or -1 when none has room.
int ChooseCheckOut(const std::vector<CheckOutCandidate>& candidates);

// The fill bar after serving `total - left` of `total` items (0..1; 0 when there is nothing).
float ServeProgress(int total, int left);

}  // namespace grocer
