// The till's arithmetic, kept apart from its animations: the change counted from the drawer's
// bills and coins (a piece goes onto the counter, the last one comes back) and the amount typed on
// the card terminal's keypad (at most seven digits, no leading zero).
#pragma once

#include <string>
#include <vector>

namespace grocer {

// The bills and coins on the counter, in the order they were put there.
struct ChangeCount {
  std::vector<int> bills, coins;  ///< money units of each piece

  int Counted() const;
  void AddBill(int value) { bills.push_back(value); }
  void AddCoin(int value) { coins.push_back(value); }
  // The value of the piece taken back, or 0 when there was none.
  int ReturnBill();
  int ReturnCoin();
};

// Counting is done when the counted amount is exactly the change due; more than that is not.
bool ChangeIsExact(int counted, int due);

inline constexpr size_t kKeypadMaxDigits = 7;
// The display after a digit key: "0" is replaced, an eighth digit is ignored.
std::string TypeDigit(const std::string& display, int digit);
// The display after the correction key: the last digit goes, an empty display shows "0".
std::string RemoveLastDigit(const std::string& display);
// The typed amount (0 when the display does not read as a whole number).
int TypedAmount(const std::string& display);

}  // namespace grocer
