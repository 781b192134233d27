// Autoplay: the game playing itself as a sensible player would (`--autoplay`). Before each frame
// it feeds the player's input for its current goal; now and then it looks at the state (the same
// dump scripts read), and picks the next goal: a mini-game's move while one runs, else the
// planner's. It never writes the save or calls game code: what it reaches, a person can reach.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "autoplay/input_driver.h"
#include "autoplay/minigame_player.h"

namespace grocer::autoplay {

// How far a run got, from the last look at the state.
struct Progress {
  int questLevel = -1;
  bool freePlay = false;
  int stage = 0;
  float balance = 0;
  bool complete = false;  ///< the quests are done and no further stage is on offer
  std::string stuck;      ///< why the run cannot go on (a mini-game given up); empty while it can
};

class Autoplay {
 public:
  static constexpr float kLookEverySeconds = 2;  ///< real-frame seconds between looks while a goal runs

  void BeforeFrame();
  const Progress& progress() const { return progress_; }
  long long looks() const { return looks_; }
  double lookSeconds() const { return lookSeconds_; }  ///< wall seconds spent reading the state

  std::function<void(const std::string&)> log;  ///< each new goal, when set

 private:
  void Look();

  InputDriver driver_;
  MinigamePlayer minigames_;
  std::set<std::string> visitedSpots_;  // mini-game rings gone to once already
  std::string spotGoal_;                // the ring the current goal walks to, if any
  bool haveGoal_ = false;
  double lastLook_ = -1e9;
  Progress progress_;
  long long looks_ = 0;
  double lookSeconds_ = 0;
};

}  // namespace grocer::autoplay
