#include "platform/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/tween_round.h"

namespace grocer {

// Index
//   1. Links
//   2. Pool: create, find, kill, sweep
//   3. The frame: Update, Advance, SeekTo
//   4. Rounds and sequences
//   5. Values: capture, apply, read, write
//   6. Shakes and paths
//   7. Control: complete, restart, by target, sequences

namespace {

// Sums of 1/60 steps miss whole seconds by a hair; this much short of an end counts as there.
constexpr double kTimeEpsilon = 1e-6;
// Must not be zero: xorshift turns a zero state into zero again, and BuildShake would then search
// for a random direction forever.
constexpr uint32_t kRandomSeed = 0x9e3779b9u;
constexpr int kSmoothPathSteps = 16;  // arc-length samples per curve segment

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only bend the curve between them.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
  float u2 = u * u, u3 = u2 * u;
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 1. Links

void TweenLink::Set(const Object& object) {
  // A transform's tweens belong to its game object, so Kill(transform) and Kill(gameObject)
  // find the same ones.
  const Object* owner = &object;
  if (auto* t = dynamic_cast<const Transform*>(owner)) owner = &t->gameObject();
  key = owner;
  // The key alone cannot tell whether the object still exists; the token answers that without
  // touching the object's memory.
  token = owner->Token();
  if (dynamic_cast<const GameObject*>(owner)) this->owner = Owner::GameObject;
  else if (dynamic_cast<const Component*>(owner)) this->owner = Owner::Component;
  else this->owner = Owner::Other;
}

// A tween linked to nothing is never dead, so it runs until it ends or is killed.
bool TweenLink::Dead() const {
  if (!key) return false;
  // Has to come before the casts below, because the key may point at freed memory once the token
  // is no longer alive.
  if (!token.Alive()) return true;
  switch (owner) {
    case Owner::GameObject: return static_cast<const GameObject*>(key)->IsBeingDestroyed();
    case Owner::Component: {
      const auto* component = static_cast<const Component*>(key);
      // A component also counts as dead when its game object is on the way out, even if it was not
      // destroyed itself.
      return component->IsDestroyed() || component->gameObject().IsBeingDestroyed();
    }
    case Owner::Other: return false;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// 2. Pool

TweenManager& TweenManager::Instance() {
  static TweenManager& manager = Engine::Services().Get<TweenManager>();
  return manager;
}

// Takes a freed slot if there is one, otherwise grows the pool. References to slots are held
// across callbacks that may come back here, so growing must not move existing elements.
Tween TweenManager::Create(TweenKind kind) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(pool_.size());
    pool_.emplace_back().extra = &extras_.emplace_back();
  }
  TweenData& d = pool_[index];
  d.alive = true;
  d.kind = kind;
  d.createdFrame = Time::frameCount;
  // The default ease would bend a sequence's timeline and shift its children in time.
  if (kind == TweenKind::Sequence || kind == TweenKind::Callback) d.ease = Ease::Linear;
  active_.push_back(index);
  return Tween(index, d.generation);
}

// Gives null for a handle whose tween was killed, even when the slot now holds another tween,
// because the generations differ.
TweenData* TweenManager::Find(const Tween& tween) {
  if (tween.index() >= pool_.size()) return nullptr;
  TweenData& d = pool_[tween.index()];
  return d.alive && d.generation == tween.generation() ? &d : nullptr;
}

const TweenData* TweenManager::Find(const Tween& tween) const {
  if (tween.index() >= pool_.size()) return nullptr;
  const TweenData& d = pool_[tween.index()];
  return d.alive && d.generation == tween.generation() ? &d : nullptr;
}

// Counts paused and finished tweens that are still alive too, as well as the children inside
// sequences, which the active list leaves out.
size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (size_t i = 0; i < pool_.size(); ++i) n += pool_[i].alive ? 1 : 0;
  return n;
}

void TweenManager::Kill(const Tween& tween, bool complete) {
  Busy busy(*this);
  TweenData* d = Find(tween);
  if (!d) return;
  if (d->sequenced) {
    Log::Warning("A tween inside a sequence cannot be killed on its own; kill the sequence.");
    return;
  }
  // Complete already kills a tween with autoKill set, so the handle is looked up again; one that
  // survives is killed below.
  if (complete && !d->complete) {
    Complete(tween);
    if (!Find(tween)) return;
  }
  KillNow(tween.index(), true);
}

// Ends a tween but leaves its data in place, since callers further up may still hold a reference
// to the slot. It is marked dead before onKill runs, so a callback that kills it again finds
// nothing to do. A sequence takes its children with it.
void TweenManager::KillNow(uint32_t index, bool callbacks) {
  TweenData& d = pool_[index];
  if (!d.alive) return;
  d.alive = false;
  // Makes old handles stale at once and tells callers that saved the previous generation to stop.
  ++d.generation;
  dead_.push_back(index);
  sweepNeeded_ = true;
  if (d.kind == TweenKind::Sequence)
    for (const SequenceEntry& e : d.extra->entries)
      if (e.child != Tween::kNone) KillNow(e.child, callbacks);
  // A tween whose object died says nothing: its callback would reach a freed object.
  if (callbacks && d.extra->onKill && !LinksDead(d)) d.extra->onKill();
}

void TweenManager::Clear() {
  Busy busy(*this);
  for (uint32_t i = 0; i < pool_.size(); ++i)
    if (pool_[i].alive) KillNow(i, false);
  // Shakes after a reset draw the same random sequence as shakes after program start.
  randomState_ = kRandomSeed;
}

// Slots are reused only once no callback can be running in them.
void TweenManager::Sweep() {
  ++busy_;  // destructors of captured state may kill more tweens: they wait for the next round
  while (sweepNeeded_) {
    sweepNeeded_ = false;
    // Comes before the slots are freed; an index left here would be listed twice once Create
    // reuses it, and the tween would advance twice a frame.
    std::erase_if(active_, [this](uint32_t i) { return !pool_[i].alive || pool_[i].sequenced; });
    // Goes by index and reads the size again on each pass, because destroying captured state can
    // append to this list.
    for (size_t i = 0; i < dead_.size(); ++i) {
      Recycle(pool_[dead_[i]]);
      free_.push_back(dead_[i]);
    }
    dead_.clear();
  }
  --busy_;
}

void TweenManager::Recycle(TweenData& d) {
  // Keep the vectors' storage so a reused slot allocates nothing.
  TweenExtras& extra = *d.extra;
  auto points = std::move(extra.points);
  auto samples = std::move(extra.samples);
  auto entries = std::move(extra.entries);
  const uint32_t generation = d.generation;
  // Destroys the old callbacks and what they captured; the vectors were moved out above so their
  // storage survives.
  d = TweenData{};
  extra = TweenExtras{};
  points.clear();
  samples.clear();
  entries.clear();
  // The generation outlives the reset, otherwise an old handle could match the slot's next tween.
  d.generation = generation;
  d.extra = &extra;
  extra.points = std::move(points);
  extra.samples = std::move(samples);
  extra.entries = std::move(entries);
}

// ---------------------------------------------------------------------------------------------
// 3. The frame

void TweenManager::Update(float gameSeconds, float realSeconds) {
  Busy busy(*this);
  // Tweens created during this walk (by callbacks) wait for the next frame, like tweens created
  // earlier in this frame.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = active_[i];
    TweenData& d = pool_[index];
    if (!d.alive || d.sequenced) continue;
    // Checked before time is added, so no value is written to an object that is gone. The kill is
    // silent.
    if (LinksDead(d)) {
      KillNow(index, false);
      continue;
    }
    if (d.paused || d.complete || d.createdFrame == Time::frameCount) continue;
    // Tweens on real time keep moving while game time stands still.
    const double dt = d.realTime ? realSeconds : gameSeconds;
    if (dt <= 0) continue;
    Advance(index, dt);
  }
}

// The length of all rounds together, without the delay. Endless tweens get infinity, so the end
// tests in SeekTo never hold for them.
double TweenManager::FullDuration(const TweenData& d) {
  if (d.loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(d.duration) * d.loops;
}

void TweenManager::Advance(uint32_t index, double seconds) {
  TweenData& d = pool_[index];
  const uint32_t generation = d.generation;
  d.elapsed += seconds;
  if (!d.started) {
    if (d.elapsed + kTimeEpsilon < d.delay) return;
    Start(index, true);
    if (!Alive(index, generation)) return;
  }
  SeekTo(index, std::max(0.0, d.elapsed - d.delay), true);
}

// Values are captured when the delay ends, not at creation, so a tween sets out from where the
// object is by then. The onStart callback may kill the tween; callers check for that.
void TweenManager::Start(uint32_t index, bool callbacks) {
  TweenData& d = pool_[index];
  d.started = true;
  Capture(d);
  if (callbacks && d.extra->onStart) d.extra->onStart();
}

// Moves a tween's playhead to `time` (seconds since its delay ended), rendering every round it
// passes and running the loop and end callbacks on the way forwards.
bool TweenManager::SeekTo(uint32_t index, double time, bool callbacks) {
  TweenData& d = pool_[index];
  const uint32_t generation = d.generation;

  if (d.duration <= 0) {
    // No duration: every step runs one round of an endless tween, or all rounds at once.
    if (d.complete) return true;
    if (d.kind == TweenKind::Sequence && !RenderSequence(index, 0, 0, callbacks, !d.rendered)) return false;
    const int rounds = d.loops < 0 ? 1 : d.loops - d.zeroLoopsDone;
    for (int i = 0; i < rounds; ++i) {
      Apply(d, d.zeroLoopsDone, 0);
      d.rendered = true;
      ++d.zeroLoopsDone;
      if (callbacks && d.updates) {
        d.extra->onUpdate();
        if (!Alive(index, generation)) return false;
      }
      if (d.loops >= 0 && d.zeroLoopsDone >= d.loops) return ReachEnd(index, callbacks);
      if (!StepComplete(index, callbacks)) return false;
    }
    return true;
  }

  const double full = FullDuration(d);
  if (time + kTimeEpsilon >= full) time = full;
  const double old = d.playhead;
  if (d.rendered && time == old) return true;

  auto roundAt = [&](double t, int hint, int& round, double& pos) {
    if (t >= full) {
      round = d.loops - 1;
      pos = d.duration;
      return;
    }
    round = RoundOf(t + kTimeEpsilon, d.duration, hint);
    pos = std::max(0.0, t - static_cast<double>(round) * d.duration);
  };
  int r0, r1;
  double p0, p1;
  if (d.playheadRoundKnown && old < full) {
    // Last step's round of the playhead is kept: below the end it depends on nothing that
    // may have changed since.
    r0 = d.playheadRound;
    p0 = std::max(0.0, old - static_cast<double>(r0) * d.duration);
  } else {
    roundAt(old, 0, r0, p0);
  }
  roundAt(time, r0, r1, p1);

  if (time >= old) {
    const bool fresh = !d.rendered;
    if (r1 == r0) {
      if (!RenderRound(index, r0, p0, p1, callbacks, fresh)) return false;
    } else {
      if (!RenderRound(index, r0, p0, d.duration, callbacks, fresh)) return false;
      for (int r = r0 + 1; r <= r1; ++r) {
        if (!StepComplete(index, callbacks)) return false;
        if (!RenderRound(index, r, 0, r == r1 ? p1 : d.duration, callbacks, true)) return false;
      }
    }
  } else {
    // Only a sequence playing backwards (yoyo) or rewinding moves a child's playhead back.
    d.complete = false;
    if (r1 == r0) {
      if (!RenderRound(index, r0, p0, p1, callbacks, false)) return false;
    } else {
      if (!RenderRound(index, r0, p0, 0, callbacks, false)) return false;
      for (int r = r0 - 1; r >= r1; --r)
        if (!RenderRound(index, r, d.duration, r == r1 ? p1 : 0, callbacks, false)) return false;
    }
  }
  d.rendered = true;
  d.playhead = time;
  d.playheadRound = r1;
  d.playheadRoundKnown = time < full;  // the end's round is clamped to the last one
  if (callbacks && d.updates) {
    d.extra->onUpdate();
    if (!Alive(index, generation)) return false;
  }
  if (time >= full && !d.complete) return ReachEnd(index, callbacks);
  return true;
}

// Returns whether the tween is still alive. The tween's own call comes before onStepComplete, and
// the second is skipped if the first kills the tween.
bool TweenManager::StepComplete(uint32_t index, bool callbacks) {
  TweenData& d = pool_[index];
  if (!callbacks || !d.stepCalls) return true;  // most tweens have no step calls: extras stay cold
  const uint32_t generation = d.generation;
  if (d.extra->call) {
    d.extra->call();
    if (!Alive(index, generation)) return false;
  }
  if (d.extra->onStepComplete) {
    d.extra->onStepComplete();
    if (!Alive(index, generation)) return false;
  }
  return true;
}

bool TweenManager::ReachEnd(uint32_t index, bool callbacks) {
  TweenData& d = pool_[index];
  const uint32_t generation = d.generation;
  // Set before any callback runs, so a callback that asks to complete this tween again has no
  // effect.
  d.complete = true;
  if (!callbacks) return true;
  if (!StepComplete(index, true)) return false;
  // Children are not killed at their end: the sequence may play them again in a later round or
  // backwards.
  if (d.sequenced) {
    if (d.extra->onComplete) d.extra->onComplete();
    return Alive(index, generation);
  }
  Finish(index);
  return Alive(index, generation);
}

void TweenManager::Finish(uint32_t index) {
  TweenData& d = pool_[index];
  const uint32_t generation = d.generation;
  d.complete = true;
  if (d.extra->onComplete) {
    d.extra->onComplete();
    if (!Alive(index, generation)) return;
  }
  // Without autoKill the finished tween stays alive, and Update passes it over until Restart
  // clears its complete flag.
  if (d.autoKill) KillNow(index, true);
}

// ---------------------------------------------------------------------------------------------
// 4. Rounds and sequences

bool TweenManager::RenderRound(uint32_t index, int round, double fromPos, double toPos, bool callbacks,
                               bool freshRound) {
  TweenData& d = pool_[index];
  if (d.kind != TweenKind::Sequence) {
    // A plain value depends only on where the playhead ends up, so the start position matters to
    // sequences alone.
    Apply(d, round, toPos);
    return true;
  }
  const bool backwards = d.loopType == LoopType::Yoyo && (round & 1);
  const double length = d.duration;
  // Turns a position in the round into one on the timeline. In a backwards round of length 2 with
  // a linear ease, 0.5 becomes share 0.25, then 0.75, then 1.5.
  auto warp = [&](double pos) {
    float raw = static_cast<float>(pos / length);
    if (backwards) raw = 1 - raw;
    return static_cast<double>(EaseValue(d.ease, raw, d.overshoot)) * length;
  };
  // A restarting round first puts every child back to its start, silently.
  if (freshRound && round > 0 && d.loopType != LoopType::Yoyo && !RenderSequence(index, length, 0, false, false))
    return false;
  // In a backwards round the warped start lies after the warped end, which makes RenderSequence
  // walk the entries in reverse.
  return RenderSequence(index, warp(fromPos), warp(toPos), callbacks, freshRound && !backwards);
}

// Plays a sequence's timeline from `from` to `to` (seconds into one round): children in time
// order when going forwards, in reverse order when going back, timed calls as they are passed.
bool TweenManager::RenderSequence(uint32_t index, double from, double to, bool callbacks, bool freshRound) {
  TweenData& s = pool_[index];
  const uint32_t generation = s.generation;
  const size_t n = s.extra->entries.size();  // a started sequence takes no more entries
  if (to >= from) {
    for (size_t i = 0; i < n; ++i) {
      SequenceEntry& e = s.extra->entries[i];
      if (e.child == Tween::kNone) {
        const bool passed = (freshRound ? e.at >= from : e.at > from) && e.at <= to + kTimeEpsilon;
        if (callbacks && passed && e.callback) e.callback();
      } else if (to - e.at > -kTimeEpsilon) {
        SeekChild(e.child, std::max(0.0, to - e.at), callbacks);
      }
      if (!Alive(index, generation)) return false;
    }
  } else {
    for (size_t i = n; i-- > 0;) {
      SequenceEntry& e = s.extra->entries[i];
      if (e.child == Tween::kNone) {
        if (callbacks && e.at >= to && e.at < from && e.callback) e.callback();
      } else if (pool_[e.child].started) {
        SeekChild(e.child, std::max(0.0, to - e.at), callbacks);
      }
      if (!Alive(index, generation)) return false;
    }
  }
  return true;
}

void TweenManager::SeekChild(uint32_t child, double localTime, bool callbacks) {
  TweenData& c = pool_[child];
  // A child whose object died stays still and silent; the rest of the sequence goes on.
  if (!c.alive || LinksDead(c)) return;
  const uint32_t generation = c.generation;
  if (!c.started) {
    if (localTime + kTimeEpsilon < c.delay) return;
    Start(child, callbacks);
    if (!Alive(child, generation)) return;
  }
  SeekTo(child, std::max(0.0, localTime - c.delay), callbacks);
}

// ---------------------------------------------------------------------------------------------
// 5. Values

void TweenManager::Capture(TweenData& d) {
  switch (d.kind) {
    case TweenKind::Callback:
    case TweenKind::Sequence: return;
    case TweenKind::Value:
    case TweenKind::Jump: {
      glm::vec4 current = Read(d);
      d.start = d.hasFrom ? d.extra->from : current;
      // A relative end is the change itself: from 3 with end 5, a relative tween goes to 8 and an
      // absolute one changes by 2.
      d.change = d.relative ? d.extra->end : d.extra->end - d.start;
      return;
    }
    case TweenKind::Rotation:
      d.extra->startRotation = d.hasFrom ? d.extra->fromRotation : ReadRotation(d);
      // Relative angles are left as they are here, because ApplyEased scales them before making a
      // quaternion.
      if (!d.relative && d.extra->eulerEnd) d.extra->endRotation = glm::quat(glm::radians(glm::vec3(d.extra->end)));
      return;
    case TweenKind::Shake:
      if (d.channel == TweenChannel::Rotation || d.channel == TweenChannel::LocalRotation)
        d.extra->startRotation = ReadRotation(d);
      else
        d.start = Read(d);
      BuildShake(d);
      return;
    case TweenKind::Path: BuildPath(d); return;
  }
}

void TweenManager::Apply(TweenData& d, int round, double pos) {
  // With no duration there is no share to compute, so the tween counts as at its end; an odd yoyo
  // round turns that into its start.
  float raw = d.duration > 0 ? static_cast<float>(pos / d.duration) : 1.0f;
  if (d.loopType == LoopType::Yoyo && (round & 1)) raw = 1 - raw;
  // Only incremental loops pass their round on, which lets each round begin where the last one
  // ended.
  ApplyEased(d, EaseValue(d.ease, raw, d.overshoot), d.loopType == LoopType::Incremental ? round : 0);
}

void TweenManager::ApplyEased(TweenData& d, float eased, int round) {
  // From 0 with a change of 10, round 2 at half way gives a share of 2.5 and the value 25.
  const float share = eased + static_cast<float>(round);
  switch (d.kind) {
    case TweenKind::Callback:
    case TweenKind::Sequence: return;
    case TweenKind::Value: Write(d, d.start + d.change * share); return;
    case TweenKind::Jump: {
      glm::vec4 p = d.start + d.change * share;
      // One parabola per jump, on top of the straight line: height jumpPower at each middle.
      float f = eased * static_cast<float>(d.extra->jumpCount);
      // Keeps the part within the current jump. With 2 jumps, a quarter of the way gives f = 0.5
      // and the full height jumpPower * 4 * 0.25.
      f -= std::floor(f);
      // An ease that swings past the ends would otherwise begin an extra jump there.
      if (eased <= 0 || eased >= 1) f = 0;
      p.y += d.extra->jumpPower * 4 * f * (1 - f);
      Write(d, p);
      return;
    }
    case TweenKind::Rotation: {
      // Relative angles are scaled before they become a quaternion, so a turn of 360 degrees
      // passes through 180 half way. A slerp takes the short way round and would lose such a turn.
      glm::quat q;
      if (d.relative && d.extra->eulerEnd)
        q = glm::quat(glm::radians(glm::vec3(d.extra->end) * share)) * d.extra->startRotation;
      else if (d.relative)
        q = glm::slerp(glm::quat(1, 0, 0, 0), d.extra->endRotation, eased) * d.extra->startRotation;
      else
        q = glm::slerp(d.extra->startRotation, d.extra->endRotation, eased);
      WriteRotation(d, q);
      return;
    }
    case TweenKind::Shake: {
      const size_t segments = d.extra->points.size() - 1;
      // Clamped because back and elastic eases leave 0..1, which would index outside the points.
      float f = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(segments);
      // At the very end f equals the number of segments; stepping k back by one keeps k + 1 inside
      // the points, and the mix then gives the last one.
      size_t k = std::min(static_cast<size_t>(f), segments - 1);
      glm::vec3 offset = glm::mix(d.extra->points[k], d.extra->points[k + 1], f - static_cast<float>(k));
      if (d.channel == TweenChannel::Rotation || d.channel == TweenChannel::LocalRotation)
        WriteRotation(d, d.extra->startRotation * glm::quat(glm::radians(offset)));
      else
        Write(d, d.start + glm::vec4(offset, 0));
      return;
    }
    case TweenKind::Path: Write(d, glm::vec4(PathPoint(d, eased), 0)); return;
  }
}

// Three-part values leave w at 0. A custom tween without a getter starts from zero, and rotations
// go through ReadRotation instead.
glm::vec4 TweenManager::Read(const TweenData& d) const {
  switch (d.channel) {
    case TweenChannel::Custom: return d.extra->get ? d.extra->get() : glm::vec4(0);
    case TweenChannel::Position: return glm::vec4(d.transform->position(), 0);
    case TweenChannel::LocalPosition: return glm::vec4(d.transform->localPosition(), 0);
    case TweenChannel::LocalScale: return glm::vec4(d.transform->localScale(), 0);
    case TweenChannel::Rotation:
    case TweenChannel::LocalRotation: break;
  }
  return glm::vec4(0);
}

void TweenManager::Write(TweenData& d, const glm::vec4& value) {
  if (d.channel == TweenChannel::Custom) {
    if (d.extra->set) d.extra->set(value);
    return;
  }
  glm::vec3 v(value);
  if (d.axisMask) {
    // A one-axis tween leaves the other axes to whoever else moves them.
    glm::vec3 current(Read(d));
    // Bits 0, 1 and 2 stand for x, y and z: mask 2 writes y alone, while mask 0 skips this block
    // and writes all three.
    for (int axis = 0; axis < 3; ++axis)
      if (!(d.axisMask & (1 << axis))) v[axis] = current[axis];
  }
  switch (d.channel) {
    case TweenChannel::Position: d.transform->SetPosition(v); return;
    case TweenChannel::LocalPosition: d.transform->SetLocalPosition(v); return;
    case TweenChannel::LocalScale: d.transform->SetLocalScale(v); return;
    default: return;
  }
}

glm::quat TweenManager::ReadRotation(const TweenData& d) const {
  return d.channel == TweenChannel::Rotation ? d.transform->rotation() : d.transform->localRotation();
}

void TweenManager::WriteRotation(TweenData& d, const glm::quat& q) {
  if (d.channel == TweenChannel::Rotation) d.transform->SetRotation(q);
  else d.transform->SetLocalRotation(q);
}

// ---------------------------------------------------------------------------------------------
// 6. Shakes and paths

float TweenManager::NextRandom() {
  // xorshift32: the tweens' own sequence, so a shake never shifts the game's random draws.
  randomState_ ^= randomState_ << 13;
  randomState_ ^= randomState_ >> 17;
  randomState_ ^= randomState_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(randomState_ >> 8) / static_cast<float>(1u << 24);
}

// A shake is a zigzag through offsets: each goes roughly back the way the last came, turned by
// up to `randomness` degrees, shrinking to nothing when fading out; the last one is zero, so
// the object ends where it started.
void TweenManager::BuildShake(TweenData& d) {
  const int segments = std::max(2, static_cast<int>(std::ceil(d.extra->vibrato * d.duration)));
  d.extra->points.assign(static_cast<size_t>(segments) + 1, glm::vec3(0));
  const glm::vec3 axes(d.extra->strength.x != 0 ? 1.0f : 0.0f, d.extra->strength.y != 0 ? 1.0f : 0.0f,
                       d.extra->strength.z != 0 ? 1.0f : 0.0f);
  if (axes == glm::vec3(0)) return;
  auto randomUnit = [this] {
    for (;;) {
      // One draw a statement, z first: the order the desktop build's compiler has always
      // evaluated the three arguments in (another compiler would swap x and z).
      glm::vec3 v;
      v.z = NextRandom() * 2 - 1;
      v.y = NextRandom() * 2 - 1;
      v.x = NextRandom() * 2 - 1;
      float len = glm::length(v);
      if (len > 0.01f && len <= 1) return v / len;
    }
  };
  auto onAxes = [&](glm::vec3 v, const glm::vec3& fallback) {
    v *= axes;
    float len = glm::length(v);
    return len > 1e-3f ? v / len : fallback;
  };
  glm::vec3 dir = onAxes(randomUnit(), glm::normalize(axes));
  for (int k = 1; k < segments; ++k) {
    if (k > 1) {
      glm::vec3 back = -dir;
      glm::vec3 axis = glm::cross(back, randomUnit());
      if (glm::length(axis) > 1e-3f) {
        float angle = (NextRandom() * 2 - 1) * d.extra->randomness;
        back = glm::angleAxis(glm::radians(angle), glm::normalize(axis)) * back;
      }
      dir = onAxes(back, -dir);
    }
    float fade = d.fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(segments) : 1;
    d.extra->points[static_cast<size_t>(k)] = dir * d.extra->strength * fade;
  }
}

void TweenManager::BuildPath(TweenData& d) {
  // The object's position becomes point 0, so this may run only once per tween; Restart keeps the
  // captured points for that reason.
  d.extra->points.insert(d.extra->points.begin(), glm::vec3(d.transform->position()));
  d.extra->samples.clear();
  const uint32_t segments = static_cast<uint32_t>(d.extra->points.size() - 1);
  // A path without waypoints gets a single sample, which PathPoint answers with the starting
  // position.
  if (segments == 0) {
    d.extra->samples.push_back({0, 0, 0});
    return;
  }
  // One sample measures a straight segment exactly; a curve's length is approximated by short
  // chords.
  const int steps = d.smoothPath ? kSmoothPathSteps : 1;
  float length = 0;
  glm::vec3 previous = d.extra->points[0];
  d.extra->samples.push_back({0, 0, 0});
  for (uint32_t s = 0; s < segments; ++s)
    for (int k = 1; k <= steps; ++k) {
      float u = static_cast<float>(k) / static_cast<float>(steps);
      glm::vec3 p;
      if (!d.smoothPath) {
        p = glm::mix(d.extra->points[s], d.extra->points[s + 1], u);
      } else {
        const auto& P = d.extra->points;
        // The ends lack an outer neighbour, so one is mirrored: with points at 0 and 3, the one
        // before is at -3.
        glm::vec3 before = s > 0 ? P[s - 1] : 2.0f * P[0] - P[1];
        glm::vec3 after = s + 2 <= segments ? P[s + 2] : 2.0f * P[segments] - P[segments - 1];
        p = CatmullRom(before, P[s], P[s + 1], after, u);
      }
      length += glm::distance(previous, p);
      previous = p;
      d.extra->samples.push_back({length, s, u});
    }
}

glm::vec3 TweenManager::PathPoint(const TweenData& d, float share) const {
  if (d.extra->samples.size() < 2) return d.extra->points.back();
  share = std::clamp(share, 0.0f, 1.0f);
  // The share is one of length, not of segments, so a linear ease moves at an even speed however
  // the points are spaced.
  const float target = share * d.extra->samples.back().length;
  auto it = std::lower_bound(d.extra->samples.begin(), d.extra->samples.end(), target,
                             [](const PathSample& s, float len) { return s.length < len; });
  if (it == d.extra->samples.begin()) return d.extra->points.front();
  if (it == d.extra->samples.end()) return d.extra->points.back();
  const PathSample& b = *it;
  const PathSample& a = *(it - 1);
  const float span = b.length - a.length;
  const float w = span > 0 ? (target - a.length) / span : 1;
  // Samples are stored with the u where each step ends; the step starts where the last ended.
  const float ua = a.segment == b.segment ? a.u : 0;
  // With a step from u = 0.25 to 0.5 and a target half way along it, u becomes 0.375.
  const float u = ua + (b.u - ua) * w;
  const uint32_t s = b.segment;
  const auto& P = d.extra->points;
  if (!d.smoothPath) return glm::mix(P[s], P[s + 1], u);
  const uint32_t segments = static_cast<uint32_t>(P.size() - 1);
  // The outer points must be chosen as in BuildPath, or the curve would not match the measured
  // samples.
  glm::vec3 before = s > 0 ? P[s - 1] : 2.0f * P[0] - P[1];
  glm::vec3 after = s + 2 <= segments ? P[s + 2] : 2.0f * P[segments] - P[segments - 1];
  return CatmullRom(before, P[s], P[s + 1], after, u);
}

// ---------------------------------------------------------------------------------------------
// 7. Control

void TweenManager::Complete(const Tween& tween) {
  Busy busy(*this);
  TweenData* d = Find(tween);
  if (!d || d->complete) return;
  if (d->sequenced) {
    Log::Warning("A tween inside a sequence cannot be completed on its own; complete the sequence.");
    return;
  }
  const uint32_t index = tween.index();
  if (LinksDead(*d)) {
    KillNow(index, false);
    return;
  }
  if (d->loops < 0) {
    // An endless tween ends with the round it is in.
    int round = d->duration > 0 ? static_cast<int>(std::floor(d->playhead / d->duration + kTimeEpsilon)) : 0;
    d->loops = round + 1;
  }
  if (!d->started) Start(index, false);
  // The timeline's calls and the children's callbacks are skipped; the end callback runs.
  if (!SeekTo(index, FullDuration(*d), false)) return;
  TweenData& done = pool_[index];
  if (done.kind == TweenKind::Callback && done.extra->call) {
    done.extra->call();
    if (!Alive(index, tween.generation())) return;
  }
  Finish(index);
}

void TweenManager::Restart(const Tween& tween) {
  Busy busy(*this);
  TweenData* d = Find(tween);
  if (!d || d->sequenced) return;
  const uint32_t index = tween.index();
  if (LinksDead(*d)) {
    KillNow(index, false);
    return;
  }
  if (d->started) {
    if (d->kind == TweenKind::Sequence) {
      // Plays the timeline back to 0 without callbacks, so children that have started return to
      // their start values in reverse order.
      if (!RenderSequence(index, d->duration, 0, false, false)) return;
    } else {
      Apply(*d, 0, 0);
    }
  }
  // The started flag is left set: the values captured the first time are used again, and onStart
  // does not run twice.
  d->elapsed = 0;
  d->playhead = 0;
  d->playheadRoundKnown = false;
  d->complete = false;
  d->paused = false;
  d->rendered = false;
  d->zeroLoopsDone = 0;
}

// Applies one action to the tweens of a target, or to those of all targets when it is null, and
// returns how many it touched. Actions: 0 kills, 1 completes and kills, 2 completes, 3 pauses, 4
// resumes, 5 only counts.
int TweenManager::ForTarget(const Object* target, int action) {
  Busy busy(*this);
  const void* key = target;
  if (target) {
    TweenLink link;
    // Uses the same mapping as the tweens' own links, so a transform finds the tweens of its game
    // object.
    link.Set(*target);
    key = link.key;
  }
  int touched = 0;
  // Fixed before the loop, so tweens created by callbacks on the way are not touched.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = active_[i];
    TweenData& d = pool_[index];
    if (!d.alive || d.sequenced || (key && d.target.key != key)) continue;
    ++touched;
    const Tween handle(index, d.generation);
    switch (action) {
      case 0: KillNow(index, true); break;
      case 1: Kill(handle, true); break;
      case 2: Complete(handle); break;
      case 3: d.paused = true; break;
      case 4: d.paused = false; break;
      case 5:
        // Takes the count back, so only tweens that are neither paused nor complete are reported.
        if (d.paused || d.complete) --touched;
        break;
      default: break;
    }
  }
  return touched;
}

void TweenManager::AddToSequence(const Tween& sequence, const Tween& child, double at, bool prepend) {
  TweenData* s = Find(sequence);
  TweenData* c = Find(child);
  if (!s || s->kind != TweenKind::Sequence) {
    Log::Error("A tween was added to a sequence that is no longer active.");
    return;
  }
  // A started tween has captured its values and a started sequence is walking its entries, so
  // neither can be joined any more.
  if (!c || c == s || c->sequenced || c->started || s->started) {
    Log::Error("A sequence takes only fresh tweens, before it starts; this one was left out.");
    return;
  }
  if (c->loops < 0) {
    Log::Warning("An endless tween inside a sequence plays one round.");
    c->loops = 1;
  }
  // The time taken on the timeline includes the delay and all loops: 0.5 + 1 * 2 = 2.5.
  const double length = static_cast<double>(c->delay) + static_cast<double>(c->duration) * c->loops;
  if (prepend) {
    // Moves the present entries back first, which leaves a gap at 0 just long enough for the
    // child.
    ShiftSequence(sequence, length);
    at = 0;
  }
  c->sequenced = true;
  c->extra->parent = sequence.index();
  sweepNeeded_ = true;
  // Keeps the entries sorted by time, which RenderSequence relies on; entries with equal times
  // stay in the order they were added.
  auto pos = std::upper_bound(s->extra->entries.begin(), s->extra->entries.end(), at,
                              [](double t, const SequenceEntry& e) { return t < e.at; });
  s->extra->entries.insert(pos, SequenceEntry{at, child.index(), nullptr});
  s->extra->lastInsert = at;
  // Only ever grows: a child that fits inside the present length leaves it as it is.
  s->duration = static_cast<float>(std::max(static_cast<double>(s->duration), at + length));
}

void TweenManager::AddCallback(const Tween& sequence, double at, std::function<void()> callback) {
  TweenData* s = Find(sequence);
  if (!s || s->kind != TweenKind::Sequence || s->started) {
    Log::Error("A call was added to a sequence that is no longer active or already running.");
    return;
  }
  auto pos = std::upper_bound(s->extra->entries.begin(), s->extra->entries.end(), at,
                              [](double t, const SequenceEntry& e) { return t < e.at; });
  // An entry without a child marks a timed call. Unlike a child, it leaves lastInsert unchanged.
  s->extra->entries.insert(pos, SequenceEntry{at, Tween::kNone, std::move(callback)});
  // A call after the last child lengthens the sequence, otherwise the playhead would end before
  // reaching it.
  s->duration = static_cast<float>(std::max(static_cast<double>(s->duration), at));
}

void TweenManager::ShiftSequence(const Tween& sequence, double seconds) {
  TweenData* s = Find(sequence);
  if (!s || s->kind != TweenKind::Sequence || s->started) return;
  // All entries move by the same amount, so their order holds without sorting again.
  for (SequenceEntry& e : s->extra->entries) e.at += seconds;
  s->extra->lastInsert += seconds;
  s->duration += static_cast<float>(seconds);
}

}  // namespace grocer
