#include "report/chart_data.h"

#include <algorithm>

namespace grocer {

namespace {

void AddMarkers(const std::vector<Milestone>& reached, double after, double divisor, MarkerKind kind,
                const char* prefix, std::vector<ChartMarker>& out) {
  for (const Milestone& m : reached)
    if (m.seconds > after) out.push_back({m.seconds / divisor, kind, prefix + std::to_string(m.level)});
}

}  // namespace

ChartData MakeChartData(const RunSeries& series, const SeriesInfo& info) {
  ChartData chart;
  chart.key = info.key;
  chart.title = info.title;
  chart.unit = info.unit;
  const std::vector<RunSample>& samples = series.samples;
  double end = samples.empty() ? 0 : samples.back().seconds;
  chart.time = TimeAxisFor(end);
  double low = 0, high = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    double x = samples[i].seconds / chart.time.divisor, v = info.value(samples[i]);
    // A staircase holds the old value up to the sample that saw the new one.
    if (info.steps && i > 0) chart.line.emplace_back(x, chart.line.back().second);
    chart.line.emplace_back(x, v);
    low = i == 0 ? v : std::min(low, v);
    high = i == 0 ? v : std::max(high, v);
  }
  // Amounts and counts read best from zero.
  low = std::min(low, 0.0);
  chart.x = NiceTicks(0, end / chart.time.divisor, 7);
  chart.y = NiceTicks(low, high, 5, info.steps);
  // A top tick the line reaches gets one more above it, so the line never runs along the frame.
  if (!samples.empty() && high >= chart.y.high - chart.y.step * 1e-6) {
    chart.y.high += chart.y.step;
    chart.y.values.push_back(chart.y.high);
  }
  double first = samples.empty() ? 0 : samples.front().seconds;
  AddMarkers(series.stageReached, first, chart.time.divisor, MarkerKind::Stage, "S", chart.markers);
  AddMarkers(series.questReached, first, chart.time.divisor, MarkerKind::Quest, "Q", chart.markers);
  return chart;
}

}  // namespace grocer
