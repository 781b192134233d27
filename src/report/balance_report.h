// BalanceReport: the folder that --report fills at the end of a run: report.json (every series
// and the milestones), one SVG chart per series and overview.png with all of them, so that a
// designer can see at a glance how fast a store earns, grows and runs through its quests.
#pragma once

#include <string>

#include "report/run_series.h"

namespace grocer {

// Makes the folder and checks that files can be written in it, before a long run is spent on a
// report that could not be saved. False with a message naming the folder otherwise.
bool PrepareReportDir(const std::string& dir, std::string& error);

// Writes the report's files into `dir`; false with a message naming the file that failed.
bool WriteBalanceReport(const std::string& dir, const RunSeries& series, std::string& error);

}  // namespace grocer
