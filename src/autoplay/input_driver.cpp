#include "autoplay/input_driver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "autoplay/floor_distance.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/navigation/walk_steering.h"
#include "platform/time.h"
#include "platform/ui/ui_layout.h"

namespace grocer::autoplay {

namespace {

constexpr float kReach = 0.35f;     ///< world units from a goal that count as there
constexpr float kMopReach = 0.3f;
// Back and forth across a dirty spot, as a thumb would sweep it (world units from its centre).
constexpr std::array<glm::vec2, 6> kMopLegs = {glm::vec2{-0.9f, -0.5f}, {0.9f, -0.5f}, {-0.9f, 0.0f},
                                               {0.9f, 0.0f},            {-0.9f, 0.5f}, {0.9f, 0.5f}};


}  // namespace

double InputDriver::Now() const { return Time::unscaledTime; }

GameObject* InputDriver::Player() {
  if (player_ && player_->activeInHierarchy()) return player_.Get();
  player_ = nullptr;
  for (GameObject* o : Engine::Instance().scene().AllObjects())
    if (o->CompareTag("Player") && !o->IsBeingDestroyed() && o->activeInHierarchy()) {
      player_ = o;
      break;
    }
  return player_.Get();
}

void InputDriver::Release() {
  Input::ClearStickOverride();
  if (Pressing()) Input::SetPointer(Input::mousePosition(), false);
  active_ = false;
}

void InputDriver::Begin(const Goal& goal) {
  const bool keepStick = active_ && goal_.kind == GoalKind::Walk && goal.kind == GoalKind::Walk;
  if (!keepStick) Input::ClearStickOverride();
  goal_ = goal;
  active_ = true;
  frame_ = 0;
  startedAt_ = Now();
  arrivedAt_ = -1;
  mopLeg_ = 0;
  tapFound_ = false;
  failed_ = false;
  stuckSince_ = Time::time;
  if (GameObject* player = Player()) stuckFrom_ = player->transform().position();
  target_ = nullptr;
  if (!goal_.place.empty()) target_ = Engine::Instance().scene().Find(goal_.place);
}

bool InputDriver::Pressing() const {
  return active_ && (goal_.kind == GoalKind::Tap || goal_.kind == GoalKind::TapButton || goal_.kind == GoalKind::Drag);
}

bool InputDriver::Step() {
  if (!active_) return true;
  bool done = false;
  switch (goal_.kind) {
    case GoalKind::Wait: done = Now() - startedAt_ >= goal_.seconds; break;
    case GoalKind::Walk: done = StepWalk(); break;
    case GoalKind::Mop: done = StepMop(); break;
    case GoalKind::TapButton:
    case GoalKind::Tap:
    case GoalKind::Drag: done = StepPointer(); break;
  }
  ++frame_;
  if (done) {
    Input::ClearStickOverride();
    active_ = false;
  }
  return done;
}

bool InputDriver::WalkTowards(const glm::vec3& to, float reach) {
  GameObject* player = Player();
  if (!player) return true;
  // The path is searched every few frames; in between the thumb holds its direction.
  if (frame_ % kPathEveryFrames == 0 || LevelDistance(player->transform().position(), goalPoint_) <= reach * 2) {
    // Frame 0 of a goal lands here, which fills goalPoint_ and stick_ before the other branch
    // relies on them. Within twice the reach (0.7 units for a walk) the path is searched each
    // frame, so an old direction does not carry the player past the goal.
    WalkSteering steer = SteerTowards(*player, to, reach);
    goalPoint_ = steer.goal;
    stick_ = steer.stick;
    if (steer.reached) return true;
  } else if (LevelDistance(player->transform().position(), goalPoint_) <= reach) {
    return true;
  }
  Input::SetStickOverride(stick_);
  return false;
}

bool InputDriver::StepWalk() {
  if (arrivedAt_ < 0) {
    if (!goal_.usePoint && !target_) return true;  // gone meanwhile
    const glm::vec3 to = goal_.usePoint ? goal_.point : target_->transform().position();
    if (!WalkTowards(to, kReach)) {
      failed_ = Stuck() || Now() - startedAt_ >= kWalkTimeout;
      return failed_;
    }
    Input::ClearStickOverride();
    arrivedAt_ = Now();
  }
  return Now() - arrivedAt_ >= goal_.seconds;
}

// Game time: a paused store (a panel, a mini-game) holds the player still without it being stuck.
bool InputDriver::Stuck() {
  GameObject* player = Player();
  if (!player) return false;
  const glm::vec3 at = player->transform().position();
  if (LevelDistance(at, stuckFrom_) > kStuckDistance) {
    stuckFrom_ = at;
    stuckSince_ = Time::time;
    return false;
  }
  return Time::time - stuckSince_ >= kStuckSeconds;
}

bool InputDriver::StepMop() {
  // The way to the spot gets 30 seconds on top of the mopping: a 3-second mop is dropped after 33
  // if no leg is reached.
  if (Now() - startedAt_ >= goal_.seconds + kWalkTimeout) return true;
  if (arrivedAt_ >= 0 && Now() - arrivedAt_ >= goal_.seconds) return true;
  const glm::vec2 leg = kMopLegs[static_cast<size_t>(mopLeg_) % kMopLegs.size()];
  const glm::vec3 to = goal_.point + glm::vec3(leg.x, 0, leg.y);
  if (WalkTowards(to, kMopReach)) {
    if (arrivedAt_ < 0) arrivedAt_ = Now();  // the sweep's time counts from the first leg
    ++mopLeg_;
    // Step adds one after this, so the next call sees frame 0 and searches at once instead of
    // holding the old leg's direction.
    frame_ = -1;  // a fresh path for the next leg
  }
  return false;
}

// A tap is down for one frame and up the next; a drag moves evenly from its start to its end.
bool InputDriver::StepPointer() {
  if (goal_.kind == GoalKind::TapButton && !tapFound_) {
    GameObject* button = target_.Get();
    if (!button) return true;
    std::vector<UINode> nodes = UILayout::BuildForScreen();
    int index = UILayout::Find(nodes, *button);
    if (index < 0) return true;
    tapAt_ = nodes[static_cast<size_t>(index)].ScreenBounds().center();
    tapFound_ = true;
  }
  if (goal_.kind == GoalKind::Tap) tapAt_ = goal_.screen;
  if (goal_.kind != GoalKind::Drag) {
    Input::SetPointer(tapAt_, frame_ == 0);
    // Down on frame 0, up on frame 1, and done on frame 2 at the earliest, so the release has had
    // a frame of its own before anything follows.
    return frame_ >= 2 && Now() - startedAt_ >= goal_.seconds;
  }
  // A drag is timed in frames of the fixed step, not by the clock. With 10 steps, frame 5 is
  // halfway, frame 10 still presses at the end point and frame 11 lifts there; the minimum of 1
  // keeps the division valid for a zero length.
  const int steps = std::max(1, static_cast<int>(std::lround(goal_.seconds / Time::kFixedStep)));
  const float share = std::min(1.0f, static_cast<float>(frame_) / static_cast<float>(steps));
  Input::SetPointer(goal_.screen + (goal_.screenTo - goal_.screen) * share, frame_ <= steps);
  return frame_ > steps;
}

}  // namespace grocer::autoplay
