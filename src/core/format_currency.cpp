#include "core/format_currency.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace grocer {

namespace {
// "Qi" stands twice, at 6 and 16, as the suffix table always had it.
constexpr std::array<const char*, 18> kSuffixes = {"",   "K",  "M",  "B",  "T",  "Q",  "Qi", "Sx", "Sp",
                                                   "Oc", "No", "Dc", "Ud", "Dd", "Td", "Qa", "Qi", "Sd"};
}  // namespace

std::string FormatCurrency(double value) {
  size_t i = 0;
  double unit = 1;
  while (value >= 1000 * unit && i + 1 < kSuffixes.size()) {
    unit *= 1000;
    ++i;
  }
  // "0.#", rounded down: at most one decimal, none when it would be zero. Tenths come from one
  // division of the whole value, so 2300 is 23 tenths of a thousand and not 22.99...
  const double tenths = std::floor(value * 10 / unit);
  char text[64];
  if (std::fmod(tenths, 10) == 0) std::snprintf(text, sizeof text, "%.0f", tenths / 10);
  else std::snprintf(text, sizeof text, "%.1f", tenths / 10);
  return std::string(text) + kSuffixes[i];
}

std::string FormatWhole(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", std::floor(value));
  std::string s = text;
  return s == "-0" ? "0" : s;
}

}  // namespace grocer
