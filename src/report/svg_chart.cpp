/*
 * Writes one chart as SVG text into a string stream. SvgChart wraps the chart in a Plot, which
 * maps data values to pixels, then writes the title, the axes, the markers and the data line in
 * that order. SVG paints in document order, so the line lies on top of the markers and the grid.
 * The chart's title, unit and labels go through XmlEscape on the way.
 */
#include "report/svg_chart.h"

#include <cstdio>
#include <sstream>

namespace grocer {

namespace {

constexpr double kSvgLeft = 70, kSvgRight = 20, kSvgTop = 40, kSvgBottom = 48;  // pixels around the plot
constexpr double kSvgMinLabelGap = 22;                                   // pixels between marker labels

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Holds the chart by reference, so the chart must outlive it. The plot area is 640 - 70 - 20 = 550
// wide and 320 - 40 - 48 = 232 high. Both axes need high above low, since the range is the
// divisor.
struct Plot {
  const ChartData& chart;
  double width = kSvgWidth - kSvgLeft - kSvgRight, height = kSvgHeight - kSvgTop - kSvgBottom;
  double X(double x) const { return kSvgLeft + (x - chart.x.low) / (chart.x.high - chart.x.low) * width; }
  // SVG's y grows downwards, so the value is taken off the bottom edge: the low end lies at 272,
  // the high end at 40.
  double Y(double y) const { return kSvgTop + height - (y - chart.y.low) / (chart.y.high - chart.y.low) * height; }
};

void Axes(const Plot& p, std::ostringstream& svg) {
  const ChartData& c = p.chart;
  svg << "<g font-size=\"12\" fill=\"#444\">\n";
  for (double v : c.y.values) {
    svg << "<line x1=\"" << Number(kSvgLeft) << "\" y1=\"" << Number(p.Y(v)) << "\" x2=\"" << Number(kSvgLeft + p.width)
        << "\" y2=\"" << Number(p.Y(v)) << "\" stroke=\"#e4e4e4\"/>\n";
    svg << "<text x=\"" << Number(kSvgLeft - 6) << "\" y=\"" << Number(p.Y(v) + 4) << "\" text-anchor=\"end\">"
        << TickLabel(v, c.y.step) << "</text>\n";
  }
  for (double v : c.x.values)
    svg << "<text x=\"" << Number(p.X(v)) << "\" y=\"" << Number(kSvgTop + p.height + 16)
        << "\" text-anchor=\"middle\">" << TickLabel(v, c.x.step) << "</text>\n";
  svg << "<rect x=\"" << Number(kSvgLeft) << "\" y=\"" << Number(kSvgTop) << "\" width=\"" << Number(p.width)
      << "\" height=\"" << Number(p.height) << "\" fill=\"none\" stroke=\"#888\"/>\n";
  svg << "<text x=\"" << Number(kSvgLeft + p.width / 2) << "\" y=\"" << Number(kSvgHeight - 10)
      << "\" text-anchor=\"middle\">" << XmlEscape(c.time.label) << "</text>\n";
  // The text has no x or y of its own, so it sits at the origin that translate moved and turns in
  // place.
  svg << "<text transform=\"translate(16 " << Number(kSvgTop + p.height / 2) << ") rotate(-90)\" text-anchor=\"middle\">"
      << XmlEscape(c.unit) << "</text>\n";
  svg << "</g>\n";
}

// Each marker gets its line, but a label too close to the previous one of its kind is left out.
// With quest marks at 100, 115 and 125 pixels the second label is skipped and the third written,
// since the gap is measured from the last label written. This counts on the markers of a kind
// coming from left to right.
void Markers(const Plot& p, std::ostringstream& svg) {
  double lastLabel[2] = {-1e9, -1e9};  // per kind: where the previous label went
  for (const ChartMarker& m : p.chart.markers) {
    bool stage = m.kind == MarkerKind::Stage;
    double x = p.X(m.x);
    svg << "<line class=\"" << (stage ? "stage" : "quest") << "\" x1=\"" << Number(x) << "\" y1=\"" << Number(kSvgTop)
        << "\" x2=\"" << Number(x) << "\" y2=\"" << Number(kSvgTop + p.height) << "\" stroke=\""
        << (stage ? "#e07b00\" stroke-width=\"1.5\"" : "#3aa6a0\" stroke-dasharray=\"3 3\"") << "/>\n";
    double& last = lastLabel[stage ? 1 : 0];
    if (x - last < kSvgMinLabelGap) continue;
    last = x;
    // Stage labels sit 12 pixels below quest labels, so the two kinds can share an x.
    svg << "<text x=\"" << Number(x + 2) << "\" y=\"" << Number(stage ? kSvgTop + 22 : kSvgTop + 10) << "\" font-size=\"10\" fill=\""
        << (stage ? "#e07b00" : "#2a7f7a") << "\">" << XmlEscape(m.label) << "</text>\n";
  }
}

}  // namespace

// Works in a single pass, so the ampersands it writes are not escaped again.
std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string SvgChart(const ChartData& chart) {
  Plot p{chart};
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSvgWidth << "\" height=\"" << kSvgHeight
      << "\" viewBox=\"0 0 " << kSvgWidth << " " << kSvgHeight << "\" font-family=\"DejaVu Sans, sans-serif\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << Number(kSvgLeft) << "\" y=\"24\" font-size=\"16\" font-weight=\"bold\" fill=\"#222\">"
      << XmlEscape(chart.title) << "</text>\n";
  Axes(p, svg);
  Markers(p, svg);
  if (!chart.line.empty()) {
    svg << "<polyline class=\"series\" fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" points=\"";
    for (size_t i = 0; i < chart.line.size(); ++i)
      svg << (i ? " " : "") << Number(p.X(chart.line[i].first)) << "," << Number(p.Y(chart.line[i].second));
    svg << "\"/>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace grocer
