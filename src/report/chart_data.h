// ChartData: one report chart before it is drawn: title, axes with their ticks, the line in axis
// units and the vertical markers where a quest or a store stage was first reached. The SVG
// writer and the overview picture draw the same data, each in its own way.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "report/chart_axis.h"
#include "report/run_series.h"

namespace grocer {

enum class MarkerKind { Quest, Stage };

struct ChartMarker {
  double x = 0;        ///< time-axis units
  MarkerKind kind = MarkerKind::Quest;
  std::string label;   ///< "Q3", "S1"
};

struct ChartData {
  std::string key, title, unit;
  TimeAxis time{1, ""};
  AxisTicks x, y;
  std::vector<std::pair<double, double>> line;  ///< (time-axis units, value), oldest first
  std::vector<ChartMarker> markers;
};

// The chart of one series. Whole counts become a staircase; milestones already reached when
// the run began get no marker.
ChartData MakeChartData(const RunSeries& series, const SeriesInfo& info);

}  // namespace grocer
