#include "report/balance_report.h"

#include <filesystem>

#include "platform/own_file.h"

#include "report/chart_data.h"
#include "report/overview_picture.h"
#include "report/svg_chart.h"

namespace grocer {

namespace {

namespace fs = std::filesystem;

// A report file replaces the one of an earlier run, but never through a link planted in the folder.
bool WriteText(const fs::path& file, const std::string& text, std::string& error) {
  std::string why;
  if (WriteWholeFile(file, text, why)) return true;
  error = "cannot write the report file '" + file.string() + "': " + why;
  return false;
}

}  // namespace

bool PrepareReportDir(const std::string& dir, std::string& error) {
  const std::string where = "cannot write the report to '" + dir + "': ";
  std::error_code ec;
  fs::path path(dir);
  if (fs::exists(path, ec) && !fs::is_directory(path, ec)) return error = where + "it is not a folder", false;
  fs::create_directories(path, ec);
  if (ec) return error = where + ec.message(), false;
  // Only writing a file shows that the folder takes one (permissions, a read-only disk).
  fs::path probe = path / ".report-write-check";
  std::string why;
  if (!WriteWholeFile(probe, "ok", why)) return error = where + why, false;
  fs::remove(probe, ec);
  return true;
}

bool WriteBalanceReport(const std::string& dir, const RunSeries& series, std::string& error) {
  if (!PrepareReportDir(dir, error)) return false;
  fs::path path(dir);
  if (!WriteText(path / "report.json", RunSeriesJson(series).dump(2) + "\n", error)) return false;
  for (const SeriesInfo& info : ChartedSeries())
    if (!WriteText(path / (std::string(info.key) + ".svg"), SvgChart(MakeChartData(series, info)), error)) return false;
  std::string pngError;
  fs::path png = path / "overview.png";
  if (!DrawOverview(series).SavePng(png.string(), pngError))
    return error = "cannot write the report file '" + png.string() + "': " + pngError, false;
  return true;
}

}  // namespace grocer
