// CheckoutChoice: which till a customer who has finished shopping queues at: among the tills with
// room in their queue, one that somebody works (the shopkeeper or an awake cashier) when there is
// such a till, and of those the one with the fewest customers, then the nearest, then the first
// registered. At a till nobody works a customer only waits out its patience and leaves unpaid.
#pragma once

#include <vector>

namespace grocer {

struct CheckOutCandidate {
  int customers = 0;    ///< queue length now
  float distance = 0;   ///< world units from the customer
  bool hasRoom = true;  ///< fewer customers than queue points
  bool worked = false;  ///< the shopkeeper or an awake cashier serves there
};

// Index of the chosen till, or -1 when none has room. With `onlyWorked`, only a worked till is
// chosen (a customer in the queue of an unworked till moves to it).
int ChooseCheckOut(const std::vector<CheckOutCandidate>& candidates, bool onlyWorked = false);

// The fill bar after serving `total - left` of `total` items (0..1; 0 when there is nothing).
float ServeProgress(int total, int left);

}  // namespace grocer
