// MinigamePlayer: plays the mini-game that is running, one tap or drag at a time, from what the
// state shows: the sort puzzle by a shortest solution of its spirals as they stand, the shelf game
// by tapping while it takes taps, the vacuum by tapping the trash away and sweeping the floor in
// lanes. Screen places come from the view's camera, as a player's eyes would find them.
#pragma once

#include "autoplay/goal.h"
#include "autoplay/world_view.h"

namespace grocer::autoplay {

class MinigamePlayer {
 public:
  static constexpr float kSettle = 0.15f;  ///< seconds waited when the mini-game takes no taps yet

  Goal NextMove(const WorldView& world);

 private:
  Goal Sort(const WorldView& world);
  Goal Vacuum(const WorldView& world);
  int moves_ = 0;   // the vacuum's drags so far
  int sweeps_ = 0;  // of them, along a lane
};

}  // namespace grocer::autoplay
