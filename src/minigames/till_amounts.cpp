/*
 * Counts change and edits the keypad display as plain values. The keypad functions keep no state:
 * the display is passed in and a new one is returned.
 */
#include "minigames/till_amounts.h"

#include <charconv>
#include <numeric>

namespace grocer {

int ChangeCount::Counted() const {
  return std::accumulate(bills.begin(), bills.end(), 0) + std::accumulate(coins.begin(), coins.end(), 0);
}

namespace {
int PopLast(std::vector<int>& pieces) {
  if (pieces.empty()) return 0;
  int value = pieces.back();
  pieces.pop_back();
  return value;
}
}  // namespace

int ChangeCount::ReturnBill() { return PopLast(bills); }
int ChangeCount::ReturnCoin() { return PopLast(coins); }

bool ChangeIsExact(int counted, int due) { return counted == due; }

std::string TypeDigit(const std::string& display, int digit) {
  // The length limit keeps a typed amount at 9999999 or less, which fits an int.
  if (digit < 0 || digit > 9 || display.size() >= kKeypadMaxDigits) return display;
  const char c = static_cast<char>('0' + digit);
  if (display == "0" || display.empty()) return std::string(1, c);
  return display + c;
}

std::string RemoveLastDigit(const std::string& display) {
  if (display.size() <= 1) return "0";
  return display.substr(0, display.size() - 1);
}

int TypedAmount(const std::string& display) {
  int value = 0;
  auto [end, error] = std::from_chars(display.data(), display.data() + display.size(), value);
  // The whole text must be consumed: "12a" parses as 12 but stops early, so it counts as 0, as
  // does an empty display.
  return error == std::errc() && end == display.data() + display.size() ? value : 0;
}

}  // namespace grocer
