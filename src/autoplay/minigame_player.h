// MinigamePlayer: plays the mini-game that is running, one tap or drag at a time, from what the
// state shows: the sort puzzle by a shortest solution of its spirals as they stand, the shelf game
// by tapping while it takes taps, the vacuum by tapping the trash away and sweeping the floor in
// lanes, the till by serving its customers (PlayTill). Screen places come from the view's camera,
// as a player's eyes would find them. A mini-game it cannot play, or one that does not end, is
// given up: the run cannot go on past it, and says why.
#pragma once

#include "autoplay/goal.h"
#include "autoplay/world_view.h"

namespace grocer::autoplay {

class MinigamePlayer {
 public:
  static constexpr float kSettle = 0.15f;  ///< seconds waited when the mini-game takes no taps yet

  static constexpr double kGiveUpSeconds = 180;  ///< real seconds of one play; each game ends well within

  Goal NextMove(const WorldView& world);
  // Why the mini-game being played was given up; empty while it is played.
  const std::string& gaveUp() const { return gaveUp_; }

 private:
  Goal Sort(const WorldView& world);
  Goal Vacuum(const WorldView& world);
  int moves_ = 0;            // the vacuum's drags so far
  int sweeps_ = 0;           // of them, along a lane
  std::string playing_;      // the mini-game of the last move
  double playingSince_ = 0;  // real seconds when it opened
  std::string gaveUp_;
};

}  // namespace grocer::autoplay
