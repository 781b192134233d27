// InputDriver: carries out the autoplayer's goals with a person's input only, through the same
// input layer that scripts write into: the joystick held towards the walking path's next turn
// (as `walkto` does), taps and drags of the pointer on the screen, and on-screen buttons tapped
// where they are drawn. Called once before every frame.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "autoplay/goal.h"
#include "platform/game_object.h"
#include "platform/ref.h"

namespace grocer::autoplay {

class InputDriver {
 public:
  static constexpr float kWalkTimeout = 30;    ///< seconds: a way that long is shut, the goal is dropped
  static constexpr int kPathEveryFrames = 6;   ///< frames between two path searches while walking
  static constexpr float kStuckSeconds = 3;    ///< game seconds without getting anywhere: the walk is given up
  static constexpr float kStuckDistance = 0.3f;  ///< world units that count as getting somewhere

  // Drops whatever was going on (the stick is let go) and begins `goal`.
  void Begin(const Goal& goal);
  // Feeds this frame's input; true once the goal is done (or cannot be done: then failed()).
  bool Step();
  bool failed() const { return failed_; }
  // A tap or drag is under way: it must end before anything else begins.
  bool Pressing() const;
  const Goal& goal() const { return goal_; }
  void Release();

 private:
  bool StepWalk();
  bool StepMop();
  bool StepPointer();
  bool WalkTowards(const glm::vec3& to, float reach);  // true once there
  bool Stuck();  // the stick has been held this while without the player getting anywhere
  GameObject* Player();
  double Now() const;

  Goal goal_;
  bool active_ = false;
  int frame_ = 0;              // frames since the goal began
  double startedAt_ = 0;       // real seconds
  double arrivedAt_ = -1;      // real seconds, -1 until there
  Ref<GameObject> player_;
  Ref<GameObject> target_;
  glm::vec3 goalPoint_{0};     // the reachable point walked to
  glm::vec2 stick_{0};
  int mopLeg_ = 0;
  glm::vec2 tapAt_{0};         // pixels of a button's centre, found when its tap begins
  bool tapFound_ = false;
  bool failed_ = false;
  glm::vec3 stuckFrom_{0};  // where the player stood when it last got somewhere
  double stuckSince_ = 0;   // game seconds
};

}  // namespace grocer::autoplay
