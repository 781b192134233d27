// StallGuard: keeps the autoplaying player from doing the same useless thing for ever. A goal
// leads nowhere when its walk gets nowhere (the stick held against a counter the walkable area
// does not know about) or when it is done again and again while nothing in the store moves on
// (standing in a shelf's zone, which only reacts to being entered). Such a goal is set aside for
// a while: the planner decides on a view of the store without it and tries the next thing, and
// the player first steps back to where it last came from, so that a zone is entered anew.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "autoplay/goal.h"
#include "autoplay/world_view.h"

namespace grocer::autoplay {

// What the player's goals change in the store: equal marks mean nothing moved on meanwhile.
struct ProgressMark {
  long long balance = 0;  ///< whole money units
  int questLevel = 0, stage = 0, cratesHeld = 0, cratesLying = 0, basketsLying = 0, stocked = 0, notes = 0,
      sleepers = 0, tappable = 0;  ///< tappable: buttons that take a tap
  long long owed = 0;              ///< money units still to pay into the zones on offer
  int dirt = 0;                    ///< tenths of dirt across the spots
  bool holdingMop = false, holdingBascet = false;
  std::string questText, minigame;
  bool operator==(const ProgressMark&) const = default;
};
ProgressMark MarkOf(const WorldView& world);

// The view without whatever leads to `goal`: the worker, shelf, till, pile, zone, crate, basket,
// ring, stand or button it goes to.
WorldView WithoutGoal(WorldView world, const Goal& goal);

// Goals this guard watches: going somewhere, mopping, tapping a button (not waiting, nor the
// mini-games' own moves).
bool Watched(const Goal& goal);

class StallGuard {
 public:
  static constexpr double kSetAsideSeconds = 30;   ///< real-frame seconds a goal is left alone
  static constexpr int kFruitlessTimes = 2;        ///< done this often in a row with nothing changing
  static constexpr float kStepOffDistance = 2.5f;  ///< world units: how far back a step off goes

  // At each look, before planning: settles how the last goal ended, forgets what has waited long
  // enough, and returns the view to plan on.
  WorldView Look(const WorldView& world, double now);
  // A step off the place of a goal just set aside, if one is due (once).
  bool TakeStepOff(Goal& out);
  // A goal begins (its start is remembered) or ends (`failed`: it could not be carried out).
  void Began(const Goal& goal, const WorldView& world);
  void Ended(const Goal& goal, bool failed);

  bool SetAside(const Goal& goal) const;

 private:
  struct Aside {
    Goal goal;
    double until;
  };
  void PutAside(const Goal& goal, const WorldView& world, double now);
  static std::string KeyOf(const Goal& goal);

  std::vector<Aside> aside_;
  std::map<std::string, int> fruitless_;  // goal -> times in a row it changed nothing
  bool watching_ = false;                 // the current goal is watched
  Goal current_;
  ProgressMark atBegin_;
  bool ended_ = false, endedFailed_ = false;
  Goal endedGoal_;
  std::deque<glm::vec3> trail_;  // where the player stood at recent looks, newest last
  bool stepOffDue_ = false;
  bool steppingOff_ = false;  // the goal about to begin is the step off
  glm::vec3 stepOffTo_{0};
};

}  // namespace grocer::autoplay
