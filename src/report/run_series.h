// RunSeries: what a balance report keeps of one run. The store's numbers are sampled at a fixed
// interval of the run clock (plus once at the end), and the run clock's reading is noted the first
// time each quest and each store stage is reached. Designers read it to see how fast the store
// grows; the report's JSON, charts and overview picture are all drawn from it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace grocer {

// One reading of the store. The run clock is the one --seconds counts: it goes on while a
// mini-game or a panel stops the store's own clock, and stands still while the window is away.
struct RunSample {
  double seconds = 0;            ///< run clock
  double balance = 0;            ///< money units, as the balance holds them
  double incomePerMinute = 0;    ///< money units credited over the last minute (less at the start), per minute
  double incomeTotal = 0;        ///< money units credited since the run began
  int customersServed = 0;       ///< sales at every till since the run began
  double popularity = 0;         ///< 0..100
  int stage = 0;                 ///< store stage index, 0 = the first store
  int questLevel = 0;            ///< index of the guided quest; past the last one is free play
  double idleSeconds = 0;        ///< run-clock seconds the shopkeeper stood idle so far (RunSampler)
  double stoppedSeconds = 0;     ///< run-clock seconds the store's clock stood still so far (mini-games, panels)
};

// The run-clock reading at which a quest level or a store stage was first seen.
struct Milestone {
  int level = 0;
  double seconds = 0;
};

struct RunSeries {
  double intervalSeconds = 10;          ///< run-clock seconds between two samples
  std::vector<RunSample> samples;       ///< oldest first; the last one is the end of the run
  std::vector<Milestone> questReached;  ///< in the order reached
  std::vector<Milestone> stageReached;

  // Notes `level` at `seconds` unless it was reached before.
  static void NoteFirst(std::vector<Milestone>& reached, int level, double seconds);
  // Adds a sample; one at the same clock reading as the newest replaces it (the end of a run
  // that stops right on a sample time).
  void Add(const RunSample& sample);
};

// Income per minute at `seconds` from the income total then and the samples before it: the
// income credited since the newest sample at least `windowSeconds` older (or since the start
// of the run, when there is none), spread over the time between.
double IncomePerMinute(const std::vector<RunSample>& earlier, double incomeTotal, double seconds,
                       double windowSeconds = 60);

// A series that the report charts: its key in the JSON, a title and a unit for the axis.
struct SeriesInfo {
  const char* key;
  const char* title;
  const char* unit;
  bool steps;    ///< a whole count that changes in steps: drawn as a staircase
  int decimals;  ///< kept in the JSON; -1: every digit (saved values, which must match the save exactly)
  double (*value)(const RunSample&);
};
// Every series, in the order the overview shows them.
const std::vector<SeriesInfo>& ChartedSeries();

// The report's JSON: the clock, the series side by side with "seconds", their last values and
// the milestones.
nlohmann::json RunSeriesJson(const RunSeries& series);

// What idle means in this report, written into the JSON so that a reader need not guess.
extern const char* const kIdleDefinition;

}  // namespace grocer
