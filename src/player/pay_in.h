// PayIn: the arithmetic of the player paying money into a purchase zone. A payment always lasts
// about one second: the balance and the amount the zone still owes move in a straight line from
// their start values to their end values, both rounded to whole money units each frame.
#pragma once

namespace grocer {

// Rounds to the nearest whole number, halves to the even neighbour (37.5 -> 38, 62.5 -> 62).
int RoundHalfEven(double value);

struct PayInPlan {
  double balanceFrom = 0;  ///< s0: the balance truncated to whole units (0 for none, NaN or below 0)
  double balanceTo = 0;    ///< s1: what is left once the payment is done
  int owedFrom = 0;        ///< r0: what the zone needs at the start [Limit: >= 0]
  int owedTo = 0;          ///< r1: what it will still need
  int paid = 0;            ///< s0 - s1 = r0 - r1: money units the whole payment moves

  // The player pays all the zone needs when the balance covers it, else the whole balance. A
  // balance of any size (even an infinite one) pays at most `need`; a negative need is 0.
  static PayInPlan Make(float balance, int need);

  // Money units taken from the balance after `u` (0..1, clamped) of the payment.
  int PaidAt(double u) const;
  // Balance and amount owed after `u` of the payment.
  double BalanceAt(double u) const { return balanceFrom - PaidAt(u); }
  int OwedAt(double u) const;

 private:
  double balanceParity_ = 0;  ///< s0 mod 2: which neighbour is even when the balance sits on a half
};

}  // namespace grocer
