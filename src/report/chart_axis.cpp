#include "report/chart_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace grocer {

namespace {

// The smallest of 1, 2, 5 times a power of ten at or above `rough`.
double NiceStep(double rough) {
  double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough * (1 - 1e-9)) return m * power;
  return 10 * power;
}

}  // namespace

AxisTicks NiceTicks(double dataLow, double dataHigh, int maxTicks, bool whole) {
  if (!std::isfinite(dataLow) || !std::isfinite(dataHigh)) dataLow = dataHigh = 0;
  if (dataLow > dataHigh) std::swap(dataLow, dataHigh);
  if (dataHigh - dataLow < 1e-9) {
    // A flat series sits in the middle of a small range, 0 stays the bottom.
    double pad = std::max(1.0, std::abs(dataHigh) * 0.1);
    dataLow = dataLow >= 0 && dataLow - pad < 0 ? 0 : dataLow - pad;
    dataHigh += pad;
  }
  AxisTicks ticks;
  ticks.step = NiceStep((dataHigh - dataLow) / std::max(1, maxTicks - 1));
  if (whole) ticks.step = std::max(1.0, std::round(ticks.step));
  // A run clock summed from float frame steps ends a hair past its length: 1200.00005 s is on
  // the 20-minute tick, not past it.
  ticks.low = std::floor(dataLow / ticks.step + 1e-6) * ticks.step;
  ticks.high = std::ceil(dataHigh / ticks.step - 1e-6) * ticks.step;
  // Counted, not summed: a step small beside huge values would never move a running sum.
  const long long count = std::min(1000LL, std::llround((ticks.high - ticks.low) / ticks.step));
  for (long long i = 0; i <= count; ++i) {
    double v = ticks.low + static_cast<double>(i) * ticks.step;
    ticks.values.push_back(std::abs(v) < ticks.step * 1e-9 ? 0 : v);
  }
  return ticks;
}

std::string TickLabel(double value, double step) {
  // The step decides the suffix, so one axis reads "0, 500, 1000" or "0, 2k, 4k", never a mix.
  const char* suffix = "";
  double divisor = 1;
  if (step >= 1e5) divisor = 1e6, suffix = "M";
  else if (step >= 1e3) divisor = 1e3, suffix = "k";
  if (std::abs(value) < step * 1e-9) return "0";
  double shownStep = step / divisor;
  // A step below one needs a decimal, and a finer step than 0.1 is shown to two.
  int decimals = shownStep >= 1 - 1e-9 ? 0 : shownStep >= 0.1 - 1e-9 ? 1 : 2;
  char text[32];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, value / divisor, suffix);
  return text;
}

TimeAxis TimeAxisFor(double runSeconds) {
  if (runSeconds > 180) return {60, "run time (min)"};
  return {1, "run time (s)"};
}

}  // namespace grocer
