// DaySummary: what the store did today, told on the end-of-day panel: the money credited, the
// customers served at the tills and the items they paid for. The tally is saved as it grows, so a
// restart in the middle of a day keeps it, and it starts again as each day ends.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

class CheckOut;
class Text;

// The panel's line for a day's tally.
std::string DaySummaryText(int earned, int customers, int items);

class DaySummary : public Component {
 public:
  Ref<Text> summaryText;  ///< the panel's line, written as the day ends
  int earned = 0;         ///< money units credited today (loaded)
  int customers = 0;      ///< customers served today (loaded)
  int items = 0;          ///< items paid for today (loaded)

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The day is over: the panel tells its tally, and the next day's starts from nothing (a restart
  // under the panel begins that next day).
  void CloseDay();
  void Describe(nlohmann::json& out) const override;

 private:
  struct TillSeen {
    Ref<CheckOut> till;
    int sales = 0, items = 0;  // the till's session counters at the last look
  };
  void Earned(int amount);
  void Save() const;
  std::vector<TillSeen> tills_;
  bool listening_ = false;
};

}  // namespace grocer
