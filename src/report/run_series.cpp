/*
 * Keeps the record of one run and turns it into JSON. Samples and first-reached marks come in
 * through RunSeries, and IncomePerMinute derives a rate from the samples already stored. The table
 * in ChartedSeries says how to read and round each charted value, and RunSeriesJson walks it to
 * write the series side by side. Samples must arrive oldest first, since both the rate and the
 * replacement of a repeated reading rely on that order.
 */
#include "report/run_series.h"

#include <algorithm>
#include <cmath>

namespace grocer {

const char* const kIdleDefinition =
    "run-clock seconds in which the store's clock ran, the stick was at rest, the shopkeeper stood "
    "still and was not busy: no refill, no payment into a zone, no customer served at the till the "
    "shopkeeper stands at";

// RunSampler calls this after every frame, so the search mostly ends in the early return. A level
// that drops and comes back keeps its first time.
void RunSeries::NoteFirst(std::vector<Milestone>& reached, int level, double seconds) {
  for (const Milestone& m : reached)
    if (m.level == level) return;
  reached.push_back({level, seconds});
}

void RunSeries::Add(const RunSample& sample) {
  // Within a microsecond is the same reading: the clock sums float frame steps.
  if (!samples.empty() && std::abs(samples.back().seconds - sample.seconds) < 1e-6) samples.back() = sample;
  else samples.push_back(sample);
}

// The loop has no break: with the oldest sample first, the last match is the newest one old
// enough. At 90 s with the 60 s window the base is the sample at 30 s; if the total grew from 300
// to 900 since then, the rate is 600 / 60 * 60 = 600. At 20 s no sample is old enough, the base
// stays zero, and a total of 100 gives 100 / 20 * 60 = 300.
double IncomePerMinute(const std::vector<RunSample>& earlier, double incomeTotal, double seconds, double windowSeconds) {
  double baseSeconds = 0, baseIncome = 0;
  for (const RunSample& s : earlier)
    if (s.seconds <= seconds - windowSeconds + 1e-6) baseSeconds = s.seconds, baseIncome = s.incomeTotal;
  double span = seconds - baseSeconds;
  // A reading at time zero has no span to divide by.
  if (span <= 0) return 0;
  return (incomeTotal - baseIncome) / span * 60;
}

const std::vector<SeriesInfo>& ChartedSeries() {
  // Built once, on the first call. The lambdas capture nothing, which lets them convert to the
  // plain function pointer in SeriesInfo.
  static const std::vector<SeriesInfo> series = {
      {"balance", "Balance", "money", false, -1, [](const RunSample& s) { return s.balance; }},
      {"incomePerMinute", "Income per minute", "money / min", false, 2, [](const RunSample& s) { return s.incomePerMinute; }},
      {"customersServed", "Customers served", "customers", true, 0, [](const RunSample& s) { return double(s.customersServed); }},
      {"popularity", "Popularity", "0..100", false, -1, [](const RunSample& s) { return s.popularity; }},
      {"stage", "Store stage", "stage", true, 0, [](const RunSample& s) { return double(s.stage); }},
      {"questLevel", "Quest", "quest index", true, 0, [](const RunSample& s) { return double(s.questLevel); }},
      {"idleSeconds", "Idle time", "seconds", false, 3, [](const RunSample& s) { return s.idleSeconds; }},
      {"stoppedSeconds", "Store clock stopped", "seconds", false, 3, [](const RunSample& s) { return s.stoppedSeconds; }},
      {"incomeTotal", "Income so far", "money", false, -1, [](const RunSample& s) { return s.incomeTotal; }},
  };
  return series;
}

namespace {

// The run clock sums float frame steps: 10.000000521 s is written as the 10 s it stands for.
double Rounded(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

nlohmann::json MilestonesJson(const std::vector<Milestone>& reached) {
  nlohmann::json list = nlohmann::json::array();
  for (const Milestone& m : reached) list.push_back({{"level", m.level}, {"seconds", Rounded(m.seconds, 3)}});
  return list;
}

// Whole counts stay whole numbers in the file.
nlohmann::json ValueJson(const SeriesInfo& info, const RunSample& s) {
  double v = info.value(s);
  // Tested first, so the decimals of a staircase series have no effect.
  if (info.steps) return static_cast<long long>(std::llround(v));
  return info.decimals < 0 ? v : Rounded(v, info.decimals);
}

}  // namespace

nlohmann::json RunSeriesJson(const RunSeries& series) {
  nlohmann::json out;
  out["clock"] = "run-clock seconds: the clock --seconds counts; it runs while a mini-game stops the store";
  out["intervalSeconds"] = series.intervalSeconds;
  out["idleDefinition"] = kIdleDefinition;
  nlohmann::json seconds = nlohmann::json::array();
  for (const RunSample& s : series.samples) seconds.push_back(Rounded(s.seconds, 3));
  out["seconds"] = std::move(seconds);
  nlohmann::json values = nlohmann::json::object(), last = nlohmann::json::object();
  for (const SeriesInfo& info : ChartedSeries()) {
    nlohmann::json list = nlohmann::json::array();
    for (const RunSample& s : series.samples) list.push_back(ValueJson(info, s));
    values[info.key] = std::move(list);
    // A run without samples gets null here, while its lists are empty arrays.
    last[info.key] = series.samples.empty() ? nlohmann::json() : ValueJson(info, series.samples.back());
  }
  out["series"] = std::move(values);
  out["last"] = std::move(last);
  out["questReached"] = MilestonesJson(series.questReached);
  out["stageReached"] = MilestonesJson(series.stageReached);
  return out;
}

}  // namespace grocer
