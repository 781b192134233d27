// MoneyBooks: the account of every change of the balance, saved in the same frame as the balance,
// so a save always reads whole units of balance = opening + earned - spent. The books count whole
// units in 64-bit integers (the balance's whole part going up is earned, going down is spent), so
// they stay exact however much money goes through them; the balance itself is the float it always
// was, fractions and all. Each book is saved as two int keys: the units below a billion under its
// own name ("MoneyEarned") and the billions under the name + "Billions".
#pragma once

#include <cstdint>
#include <string_view>

namespace grocer {

struct MoneyBooks {
  int64_t opening = 0;  ///< whole units of the balance when the books opened
  int64_t earned = 0;
  int64_t spent = 0;
};

// The whole units of a balance: its integer part toward minus infinity, held within the books'
// range (±2e18, a billion times the int range, what two int keys can hold).
int64_t BalanceUnits(float balance);

// Whole units agree exactly: BalanceUnits(balance) = opening + earned - spent.
bool BooksAgree(float balance, const MoneyBooks& books);

// The books as saved. Books saved as floats (before whole units) are read rounded.
MoneyBooks ReadMoneyBooks();
// The books were saved as floats, which drift from the balance as money goes through them.
bool MoneyBooksAreFloats();
// How books saved as floats were checked: within half a unit or a millionth of the money through
// them. They are kept (in whole units from then on) when they pass it.
bool FloatBooksAgree(float balance, float opening, float earned, float spent);

void WriteMoneyBooks(const MoneyBooks& books);
// Books the change of the balance from `from` to `to`: its whole units up as earned, down as spent.
void BookBalanceChange(float from, float to);

}  // namespace grocer
