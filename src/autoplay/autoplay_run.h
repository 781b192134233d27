// AutoplayRun: an autoplayed run of the app from start to end: the player, and the lines the run
// prints for the person watching: each quest and stage reached, and at the end how far it got in
// how much game time and wall time.
#pragma once

#include <chrono>
#include <iosfwd>

#include "autoplay/autoplay.h"

namespace grocer {

class AutoplayRun {
 public:
  AutoplayRun(bool enabled, std::ostream& out);
  ~AutoplayRun();  // prints the summary of an enabled run
  AutoplayRun(const AutoplayRun&) = delete;
  AutoplayRun& operator=(const AutoplayRun&) = delete;

  // Once before every frame of an enabled run.
  void BeforeFrame();
  bool Complete() const { return player_.progress().complete; }
  // The player cannot go on (stuck in a mini-game it cannot finish): the run may as well end.
  bool Stuck() const { return !player_.progress().stuck.empty(); }

 private:
  bool enabled_;
  std::ostream& out_;
  autoplay::Autoplay player_;
  autoplay::Progress reported_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace grocer
