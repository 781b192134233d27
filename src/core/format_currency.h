// FormatCurrency: the compact money format of prices on purchase zones and quest counters:
// 950, 1K, 1.5K, 2.5M ... (one decimal at most, no trailing zero). Money is shown rounded down,
// so the player never reads more than is there: 59.6 shows 59, 1999 shows 1.9K.
#pragma once

#include <string>

namespace grocer {

std::string FormatCurrency(double value);

// A whole-number rendering of money, rounded down: the HUD balance and the upgrade prices. A
// balance that reads 60 buys a price of 60 (prices are whole, compared with the full balance).
std::string FormatWhole(double value);

}  // namespace grocer
