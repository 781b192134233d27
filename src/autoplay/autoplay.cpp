#include "autoplay/autoplay.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "autoplay/planner.h"
#include "platform/time.h"

namespace grocer::autoplay {

void Autoplay::BeforeFrame() {
  // A tap or drag finishes before anything new is decided.
  if (haveGoal_ && driver_.Pressing()) {
    if (driver_.Step()) haveGoal_ = false;
    return;
  }
  if (!haveGoal_ || Time::unscaledTime - lastLook_ >= kLookEverySeconds) Look();
  if (haveGoal_ && driver_.Step()) {
    haveGoal_ = false;
    // A walk given up on timeout also ends here, so a ring that cannot be reached counts as
    // visited and is not tried again.
    if (!spotGoal_.empty() && driver_.goal().place == spotGoal_) visitedSpots_.insert(spotGoal_);
  }
}

void Autoplay::Look() {
  const auto start = std::chrono::steady_clock::now();
  nlohmann::json state = DumpState(DumpScope::Shown);
  WorldView world = ReadWorld(state);
  lastLook_ = Time::unscaledTime;
  ++looks_;
  progress_.questLevel = world.quest.level;
  progress_.freePlay = world.quest.freePlay;
  progress_.stage = world.stage;
  progress_.balance = world.balance;
  progress_.complete = IsComplete(world);

  Goal goal = world.runningMinigame.empty() ? ChooseGoal(world, visitedSpots_) : minigames_.NextMove(world);
  progress_.stuck = minigames_.gaveUp();
  // A ring counts as visited once its game has opened, or once the stay on it is over.
  if (!world.runningMinigame.empty() && !spotGoal_.empty()) visitedSpots_.insert(spotGoal_);
  const bool toSpot = std::find(world.minigameSpots.begin(), world.minigameSpots.end(), goal.place) != world.minigameSpots.end();
  spotGoal_ = toSpot ? goal.place : std::string();
  if (!haveGoal_ || !goal.SameAs(driver_.goal())) {
    if (log) log("autoplay " + std::to_string(Time::time) + "s: " + goal.why);
    driver_.Begin(goal);
    haveGoal_ = true;
  }
  lookSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace grocer::autoplay
