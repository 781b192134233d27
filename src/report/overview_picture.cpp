/*
 * Lays out the whole report as one picture: a heading with the run's final figures, a legend, and
 * a grid of charts filled row by row. DrawOverview sizes the canvas from the number of charted
 * series, then builds each chart's data and passes it to DrawChart with its cell. DrawChart maps
 * axis units to pixels and paints from back to front, from grid and frame to markers and finally
 * the series line.
 */
#include "report/overview_picture.h"

#include <cmath>
#include <cstdio>

namespace grocer {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255}, kInk{34, 34, 34, 255}, kGrey{90, 90, 90, 255};
constexpr Rgba kGrid{228, 228, 228, 255}, kFrame{150, 150, 150, 255}, kLine{31, 95, 191, 255};
constexpr Rgba kQuest{58, 166, 160, 255}, kStage{224, 123, 0, 255};
constexpr double kPlotLeft = 62, kPlotRight = 18, kPlotTop = 40, kPlotBottom = 40;  // pixels around a plot
constexpr double kMinLabelGap = 22;                                  // pixels between marker labels

std::string Clock(double seconds) {
  char text[32];
  // Rounded to whole seconds before splitting, so 59.6 s reads 1:00 and not 0:60. Hours are not
  // split off: 3725 s reads 62:05.
  long long s = std::llround(seconds);
  std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

std::string Heading(const RunSeries& series) {
  if (series.samples.empty()) return "no samples";
  const RunSample& last = series.samples.back();
  char text[200];
  // A run whose last sample is at 0 s reports 0% instead of dividing by zero.
  auto share = [&](double seconds) { return last.seconds > 0 ? 100 * seconds / last.seconds : 0; };
  std::snprintf(text, sizeof text,
                "run %s   balance %.0f   %d customers served   stage %d   quest %d   idle %.0f%%   store stopped %.0f%%",
                Clock(last.seconds).c_str(), last.balance, last.customersServed, last.stage, last.questLevel,
                share(last.idleSeconds), share(last.stoppedSeconds));
  return text;
}

}  // namespace

int OverviewHeight(size_t seriesCount) {
  // Rounds up so that a partly filled last row gets its full height: with three columns, seven
  // series would take (7 + 2) / 3 = 3 rows.
  int rows = static_cast<int>((seriesCount + kOverviewColumns - 1) / kOverviewColumns);
  return kOverviewHeading + rows * kOverviewCellHeight;
}

void DrawChart(ChartCanvas& canvas, const ChartData& chart, double x, double y, double width, double height) {
  const double left = x + kPlotLeft, top = y + kPlotTop, plotWidth = width - kPlotLeft - kPlotRight, plotHeight = height - kPlotTop - kPlotBottom;
  // Both mappings divide by the axis range, so low and high must differ; NiceTicks sees to that by
  // widening a flat range.
  auto X = [&](double v) { return left + (v - chart.x.low) / (chart.x.high - chart.x.low) * plotWidth; };
  // Pixel rows count downwards, so the value is subtracted from the plot's bottom edge: the lowest
  // value lands there and the highest at the top.
  auto Y = [&](double v) { return top + plotHeight - (v - chart.y.low) / (chart.y.high - chart.y.low) * plotHeight; };
  canvas.Text(left, y + 10, chart.title, 17, kInk, TextAlign::Left, true);
  canvas.Text(x + width - kPlotRight, y + 14, chart.unit, 13, kGrey, TextAlign::Right);
  for (double v : chart.y.values) {
    canvas.Line(left, Y(v), left + plotWidth, Y(v), kGrid);
    canvas.Text(left - 6, Y(v) - 7, TickLabel(v, chart.y.step), 12, kGrey, TextAlign::Right);
  }
  for (double v : chart.x.values) {
    canvas.Line(X(v), top + plotHeight, X(v), top + plotHeight + 4, kFrame);
    canvas.Text(X(v), top + plotHeight + 6, TickLabel(v, chart.x.step), 12, kGrey, TextAlign::Center);
  }
  canvas.Text(left + plotWidth / 2, top + plotHeight + 21, chart.time.label, 12, kGrey, TextAlign::Center);
  // The frame follows the grid so that the pale lines at the lowest and highest ticks do not cover
  // its edges.
  canvas.Line(left, top, left + plotWidth, top, kFrame);
  canvas.Line(left, top + plotHeight, left + plotWidth, top + plotHeight, kFrame);
  canvas.Line(left, top, left, top + plotHeight, kFrame);
  canvas.Line(left + plotWidth, top, left + plotWidth, top + plotHeight, kFrame);
  // The pixel position of the last label written, kept apart for quests and stages because their
  // labels sit in two rows. The far negative start lets the first label of each kind through.
  double lastLabel[2] = {-1e9, -1e9};
  for (const ChartMarker& m : chart.markers) {
    bool stage = m.kind == MarkerKind::Stage;
    double mx = X(m.x);
    canvas.Line(mx, top, mx, top + plotHeight, stage ? kStage : kQuest, stage ? 1.5 : 1, stage ? 0 : 3);
    double& last = lastLabel[stage ? 1 : 0];
    // Only the label is dropped; the marker line is already drawn. Quest markers at 100, 115 and
    // 125 pixels label the first and third: 115 is 15 from the last label, while 125 is 25 from
    // it. This relies on each kind's markers coming in time order.
    if (mx - last < kMinLabelGap) continue;
    last = mx;
    canvas.Text(mx + 2, stage ? top + 14 : top + 1, m.label, 11, stage ? kStage : kQuest);
  }
  // The series last: a line along the frame (a count that stays 0) still shows.
  std::vector<std::pair<double, double>> line;
  for (const auto& [t, v] : chart.line) line.emplace_back(X(t), Y(v));
  canvas.Polyline(line, kLine, 2);
}

ChartCanvas DrawOverview(const RunSeries& series) {
  const std::vector<SeriesInfo>& all = ChartedSeries();
  ChartCanvas canvas(kOverviewColumns * kOverviewCellWidth, OverviewHeight(all.size()), kWhite);
  canvas.Text(20, 8, "Balance report", 22, kInk, TextAlign::Left, true);
  canvas.Text(20, 34, Heading(series), 14, kGrey);
  // The legend, right-aligned: a sample of each marker before its name.
  double legendX = canvas.width() - 20.0;
  // Text returns the width it drew, so the legend is built from right to left: each name moves the
  // position left past itself and a gap of 8 pixels, where its sample line goes.
  legendX -= canvas.Text(legendX, 12, "stage reached", 13, kStage, TextAlign::Right) + 8;
  canvas.Line(legendX, 11, legendX, 29, kStage, 1.5);
  legendX -= 24;
  legendX -= canvas.Text(legendX, 12, "quest reached", 13, kQuest, TextAlign::Right) + 8;
  // Thickness and dash repeat what DrawChart uses for quest markers, and the stage sample does the
  // same; change them together or the legend no longer matches.
  canvas.Line(legendX, 11, legendX, 29, kQuest, 1, 3);
  for (size_t i = 0; i < all.size(); ++i) {
    // The remainder picks the column and the whole-number quotient the row, so charts keep the
    // order of ChartedSeries from left to right, then down.
    double x = static_cast<double>(i % kOverviewColumns) * kOverviewCellWidth;
    double y = kOverviewHeading + static_cast<double>(i / kOverviewColumns) * kOverviewCellHeight;
    DrawChart(canvas, MakeChartData(series, all[i]), x, y, kOverviewCellWidth, kOverviewCellHeight);
  }
  return canvas;
}

}  // namespace grocer
