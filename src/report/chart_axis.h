// ChartAxis: the numbers along a report chart's axes. A range of values gets round tick values
// (1, 2 or 5 times a power of ten) and short labels ("2k", "1500", "0.5"), and a run's length decides
// whether its time axis counts seconds or minutes. The SVG charts and the overview picture
// share it, so both show the same ticks.
#pragma once

#include <string>
#include <vector>

namespace grocer {

struct AxisTicks {
  double low = 0, high = 1;     ///< the axis' ends, on ticks, covering the data
  std::vector<double> values;   ///< tick values from low to high
  double step = 1;
};

// Round ticks covering [dataLow, dataHigh], at most about `maxTicks` of them. An empty range
// (a flat series) is widened around its value; whole counts (`whole`) never get fractional steps.
AxisTicks NiceTicks(double dataLow, double dataHigh, int maxTicks, bool whole = false);

// A tick's label: the decimals the step needs, "k" for steps of thousands, "M" for steps from 100k.
std::string TickLabel(double value, double step);

// The time axis: minutes once a run is longer than three minutes, else seconds.
struct TimeAxis {
  double divisor;     ///< run-clock seconds per axis unit
  const char* label;  ///< "run time (s)" or "run time (min)"
};
TimeAxis TimeAxisFor(double runSeconds);

}  // namespace grocer
