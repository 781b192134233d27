#include "autoplay/stall_guard.h"

#include <algorithm>
#include <cmath>

#include "autoplay/floor_distance.h"

namespace grocer::autoplay {

namespace {

constexpr size_t kTrailLength = 16;    ///< places remembered
constexpr float kTrailSpacing = 1.0f;  ///< world units between two remembered places
constexpr float kSamePoint = 0.5f;     ///< world units: a crate or spot this close is the goal's

}  // namespace

ProgressMark MarkOf(const WorldView& world) {
  ProgressMark m;
  m.balance = std::llround(world.balance);
  m.questLevel = world.quest.level;
  m.questText = world.TextOf(world.quest.step);
  m.stage = world.stage;
  m.cratesHeld = world.cratesHeld;
  m.cratesLying = static_cast<int>(world.crates.size());
  m.basketsLying = static_cast<int>(world.strayBaskets.size());
  for (const ShelfView& s : world.shelves) m.stocked += s.stocked;
  for (const PileView& p : world.piles) m.notes += p.notes;
  for (const WorkerView& w : world.workers) m.sleepers += w.sleeping ? 1 : 0;
  for (const ButtonView& b : world.buttons) m.tappable += b.interactable ? 1 : 0;
  for (const ZoneView& z : world.zones) m.owed += std::llround(z.price);
  float dirt = 0;
  for (const DirtView& d : world.dirt) dirt += d.level;
  m.dirt = static_cast<int>(std::lround(dirt * 10));
  m.holdingMop = world.holdingMop;
  m.holdingBascet = world.holdingBascet;
  m.minigame = world.runningMinigame;
  return m;
}

WorldView WithoutGoal(WorldView world, const Goal& goal) {
  const std::string& place = goal.place;
  if (goal.kind == GoalKind::TapButton) {
    for (ButtonView& b : world.buttons)
      if (b.path == place) b.interactable = false;
    return world;
  }
  if (goal.usePoint) {
    std::erase_if(world.crates, [&](const CrateView& c) { return LevelDistance(c.position, goal.point) < kSamePoint; });
    std::erase_if(world.strayBaskets, [&](const glm::vec3& b) { return LevelDistance(b, goal.point) < kSamePoint; });
    std::erase_if(world.dirt, [&](const DirtView& d) {
      glm::vec3 at;
      return world.PositionOf(d.path, at) && LevelDistance(at, goal.point) < kSamePoint;
    });
    return world;
  }
  if (place.empty()) return world;
  std::erase_if(world.shelves, [&](const ShelfView& s) { return s.refillZone == place || s.path == place; });
  std::erase_if(world.workers, [&](const WorkerView& w) { return w.path == place; });
  std::erase_if(world.checkouts, [&](const CheckoutView& c) { return c.playerPoint == place || c.path == place; });
  std::erase_if(world.piles, [&](const PileView& p) { return p.path == place; });
  std::erase_if(world.zones, [&](const ZoneView& z) { return z.standOn == place || z.path == place; });
  std::erase(world.minigameSpots, place);
  if (world.mopStand == place) world.mopStand.clear();
  if (world.basketReturn == place) world.basketReturn.clear();
  return world;
}

bool Watched(const Goal& goal) {
  return goal.kind == GoalKind::Walk || goal.kind == GoalKind::Mop || goal.kind == GoalKind::TapButton;
}

std::string StallGuard::KeyOf(const Goal& goal) {
  if (!goal.usePoint) return std::to_string(static_cast<int>(goal.kind)) + " " + goal.place;
  return std::to_string(static_cast<int>(goal.kind)) + " @" + std::to_string(std::lround(goal.point.x * 2)) + "," +
         std::to_string(std::lround(goal.point.z * 2));
}

bool StallGuard::SetAside(const Goal& goal) const {
  const std::string key = KeyOf(goal);
  return std::any_of(aside_.begin(), aside_.end(), [&](const Aside& a) { return KeyOf(a.goal) == key; });
}

WorldView StallGuard::Look(const WorldView& world, double now) {
  if (trail_.empty() || LevelDistance(trail_.back(), world.player) >= kTrailSpacing) {
    trail_.push_back(world.player);
    if (trail_.size() > kTrailLength) trail_.pop_front();
  }
  if (ended_) {
    ended_ = false;
    const bool changed = !(MarkOf(world) == atBegin_);
    if (endedFailed_) {
      PutAside(endedGoal_, world, now);
    } else if (changed) {
      fruitless_.clear();  // the store moved on: every goal gets its chances again
    } else if (++fruitless_[KeyOf(endedGoal_)] >= kFruitlessTimes) {
      PutAside(endedGoal_, world, now);
    }
  }
  std::erase_if(aside_, [&](const Aside& a) { return a.until <= now; });
  WorldView view = world;
  for (const Aside& a : aside_) view = WithoutGoal(std::move(view), a.goal);
  return view;
}

void StallGuard::PutAside(const Goal& goal, const WorldView& world, double now) {
  fruitless_.erase(KeyOf(goal));
  if (!SetAside(goal)) aside_.push_back({goal, now + kSetAsideSeconds});
  if (goal.kind != GoalKind::Walk && goal.kind != GoalKind::Mop) return;
  // Back the way the player came: the newest place far enough behind it.
  for (auto it = trail_.rbegin(); it != trail_.rend(); ++it)
    if (LevelDistance(*it, world.player) >= kStepOffDistance) {
      stepOffDue_ = true;
      stepOffTo_ = *it;
      return;
    }
}

bool StallGuard::TakeStepOff(Goal& out) {
  if (!stepOffDue_) return false;
  stepOffDue_ = false;
  out = WalkToPoint(stepOffTo_, 0, "step off to try again later");
  steppingOff_ = true;
  return true;
}

void StallGuard::Began(const Goal& goal, const WorldView& world) {
  // A step off is the guard's own: whether it gets anywhere, the planner decides next.
  watching_ = Watched(goal) && world.runningMinigame.empty() && !steppingOff_;
  steppingOff_ = false;
  current_ = goal;
  atBegin_ = MarkOf(world);
}

void StallGuard::Ended(const Goal& goal, bool failed) {
  if (!watching_ || !goal.SameAs(current_)) return;
  watching_ = false;
  ended_ = true;
  endedFailed_ = failed;
  endedGoal_ = goal;
}

}  // namespace grocer::autoplay
