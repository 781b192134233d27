// PayIn: the arithmetic of the player paying money into a purchase zone. A payment always lasts
// about one second: the balance and the amount the zone still owes move in a straight line from
// their start values to their end values, both rounded to whole money units each frame.
#pragma once

namespace grocer {

// Rounds to the nearest whole number, halves to the even neighbour (37.5 -> 38, 62.5 -> 62).
int RoundHalfEven(double value);

struct PayInPlan {
  int balanceFrom = 0;  ///< s0: the balance truncated to whole units
  int balanceTo = 0;    ///< s1: what is left once the payment is done
  int owedFrom = 0;     ///< r0: what the zone needs at the start
  int owedTo = 0;       ///< r1: what it will still need

  // The player pays all the zone needs when the balance covers it, else the whole balance.
  static PayInPlan Make(float balance, int need);

  // Balance and amount owed after `u` (0..1, clamped) of the payment.
  int BalanceAt(double u) const;
  int OwedAt(double u) const;
};

}  // namespace grocer
