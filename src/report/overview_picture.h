// OverviewPicture: the whole run on one PNG that a README or an issue can show: a heading with
// the run's outcome, then one small chart per series (axes, ticks, quest and stage markers),
// three to a row.
#pragma once

#include "report/chart_canvas.h"
#include "report/chart_data.h"
#include "report/run_series.h"

namespace grocer {

inline constexpr int kOverviewColumns = 3;
inline constexpr int kOverviewCellWidth = 480, kOverviewCellHeight = 250;  ///< pixels per chart
inline constexpr int kOverviewHeading = 56;                                ///< pixels above the charts

// Pixels: the width is fixed, the height grows by a row per three series.
int OverviewHeight(size_t seriesCount);

ChartCanvas DrawOverview(const RunSeries& series);

// One chart into the rectangle (x, y, width, height) of `canvas`.
void DrawChart(ChartCanvas& canvas, const ChartData& chart, double x, double y, double width, double height);

}  // namespace grocer
