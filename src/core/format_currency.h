// FormatCurrency: the compact money format of prices on purchase zones and quest counters:
// 950, 1K, 1.5K, 2.5M ... (one decimal at most, no trailing zero).
#pragma once

#include <string>

namespace grocer {

std::string FormatCurrency(double value);

// A whole-number rendering of money, rounded ("F0"): the HUD balance and the upgrade prices.
std::string FormatWhole(double value);

}  // namespace grocer
