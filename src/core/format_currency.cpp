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
  while (value >= 1000 && i + 1 < kSuffixes.size()) {
    value /= 1000;
    ++i;
  }
  // "0.#": at most one decimal, rounded, and none when it would be zero.
  double rounded = std::round(value * 10) / 10;
  char text[64];
  if (std::fabs(rounded - std::round(rounded)) < 1e-9) std::snprintf(text, sizeof text, "%.0f", rounded);
  else std::snprintf(text, sizeof text, "%.1f", rounded);
  return std::string(text) + kSuffixes[i];
}

std::string FormatWhole(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", std::round(value));
  std::string s = text;
  return s == "-0" ? "0" : s;
}

}  // namespace grocer
