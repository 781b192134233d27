// SvgChart: one report chart as a stand-alone SVG file that any browser opens: title, axes with
// tick values and labels, the series' line, and dashed lines where quests (teal) and store
// stages (orange) were first reached.
#pragma once

#include <string>

#include "report/chart_data.h"

namespace grocer {

inline constexpr int kSvgWidth = 640, kSvgHeight = 320;  ///< pixels

std::string SvgChart(const ChartData& chart);

// Text made safe for XML content and attribute values.
std::string XmlEscape(const std::string& text);

}  // namespace grocer
