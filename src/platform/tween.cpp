/*
 * Implements the tween handle, sequences and builders as a thin layer over the TweenManager
 * singleton, which owns the data. A handle holds just an index and a generation, so state and
 * option calls first look up the data with Find and fall back to a neutral answer or do nothing
 * when the tween is gone. Builders create an entry, fill it through its index and return the
 * handle. Sequence calls work out a start time from the sequence's current data and leave the
 * placing to the manager. Setters return the handle itself so that calls can be chained.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween_manager.h"

namespace grocer {

namespace {

TweenManager& Manager() { return TweenManager::Instance(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// State

bool Tween::IsActive() const { return Manager().Find(*this) != nullptr; }

bool Tween::IsPlaying() const {
  const TweenData* d = Manager().Find(*this);
  return d && !d->paused && !d->complete;
}

// False also covers a tween that finished and was then killed, so it does not prove that the tween
// is still running.
bool Tween::IsComplete() const {
  const TweenData* d = Manager().Find(*this);
  return d && d->complete;
}

// Without loops this is the time inside the current round: with a duration of 2 and a playhead of
// 5, two rounds are taken off and 1 is left. A zero duration returns early, which also avoids
// dividing by it.
float Tween::Elapsed(bool includeLoops) const {
  const TweenData* d = Manager().Find(*this);
  if (!d) return 0;
  if (includeLoops || d->duration <= 0) return static_cast<float>(d->playhead);
  double round = std::floor(d->playhead / d->duration);
  // A finished tween sits exactly on a round boundary and would read 0. Stepping back one round
  // makes it read the full length: duration 2, playhead 6 gives round 3, then 2, and so 6 - 4 = 2.
  if (d->complete) round = std::max(0.0, round - 1);
  return static_cast<float>(d->playhead - round * d->duration);
}

float Tween::Duration(bool includeLoops) const {
  const TweenData* d = Manager().Find(*this);
  if (!d) return 0;
  if (!includeLoops) return d->duration;
  // Endless tweens store -1, which would otherwise give a negative length.
  if (d->loops < 0) return std::numeric_limits<float>::infinity();
  return d->duration * static_cast<float>(d->loops);
}

int Tween::CompletedLoops() const {
  const TweenData* d = Manager().Find(*this);
  if (!d) return 0;
  // With no length the playhead cannot tell rounds apart, so they are counted separately.
  if (d->duration <= 0) return d->zeroLoopsDone;
  // The small addition absorbs rounding error: a playhead of 5.9999999 over a duration of 2 still
  // counts as 3 rounds, not 2. The cap below keeps the result within the loops asked for.
  int rounds = static_cast<int>(std::floor(d->playhead / d->duration + 1e-6));
  return d->loops >= 0 ? std::min(rounds, d->loops) : rounds;
}

// ---------------------------------------------------------------------------------------------
// Control

void Tween::Kill(bool complete) { Manager().Kill(*this, complete); }
void Tween::Complete() { Manager().Complete(*this); }
void Tween::Restart() { Manager().Restart(*this); }

void Tween::Pause() {
  // A tween inside a sequence ignores this, since its sequence decides when it runs; Play has the
  // same guard.
  if (TweenData* d = Manager().Find(*this); d && !d->sequenced) d->paused = true;
}

void Tween::Play() {
  if (TweenData* d = Manager().Find(*this); d && !d->sequenced) d->paused = false;
}

// ---------------------------------------------------------------------------------------------
// Options

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (TweenData* d = Manager().Find(*this)) {
    d->ease = ease;
    d->overshoot = overshoot;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenData* d = Manager().Find(*this)) d->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenData* d = Manager().Find(*this)) {
    // Stores either -1 or at least 1, never 0: -5 becomes -1 and 0 becomes 1. Duration and
    // CompletedLoops rely on a negative count meaning endless.
    d->loops = loops < 0 ? -1 : std::max(1, loops);
    d->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenData* d = Manager().Find(*this)) d->relative = relative;
  return *this;
}

Tween& Tween::From(float value) {
  if (TweenData* d = Manager().Find(*this)) {
    // Fills all four components, so the same call suits a single number, one axis or a uniform
    // scale.
    d->extra->from = glm::vec4(value);
    d->hasFrom = true;
  }
  return *this;
}

Tween& Tween::From(const glm::vec3& value) {
  if (TweenData* d = Manager().Find(*this)) {
    // Rotations start from a quaternion, and glm builds one from radians, hence the conversion: 90
    // degrees becomes about 1.57. The raw degrees are stored below as well.
    if (d->kind == TweenKind::Rotation) d->extra->fromRotation = glm::quat(glm::radians(value));
    d->extra->from = glm::vec4(value, 0);
    d->hasFrom = true;
  }
  return *this;
}

Tween& Tween::From(const Color& value) {
  if (TweenData* d = Manager().Find(*this)) {
    d->extra->from = value.ToVec4();
    d->hasFrom = true;
  }
  return *this;
}

Tween& Tween::From(const glm::quat& value) {
  if (TweenData* d = Manager().Find(*this)) {
    d->extra->fromRotation = value;
    d->hasFrom = true;
  }
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (TweenData* d = Manager().Find(*this)) d->realTime = realTime;
  return *this;
}

Tween& Tween::SetTarget(const Object& target) {
  if (TweenData* d = Manager().Find(*this)) d->target.Set(target);
  return *this;
}

Tween& Tween::SetLink(const Object& owner) {
  if (TweenData* d = Manager().Find(*this)) {
    d->extra->link.Set(owner);
    d->linked = true;
  }
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenData* d = Manager().Find(*this)) d->autoKill = autoKill;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (TweenData* d = Manager().Find(*this)) d->extra->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (TweenData* d = Manager().Find(*this)) {
    // Must be read before the move, after which the state of `callback` is unspecified. An empty
    // callback turns the flag off again.
    d->updates = static_cast<bool>(callback);
    d->extra->onUpdate = std::move(callback);
  }
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (TweenData* d = Manager().Find(*this)) {
    d->extra->onStepComplete = std::move(callback);
    // Worked out from the stored functions, as `callback` has been moved from. `call` is included
    // so that clearing this callback on a delayed call does not silence the delayed call itself.
    d->stepCalls = d->extra->onStepComplete || d->extra->call;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenData* d = Manager().Find(*this)) d->extra->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (TweenData* d = Manager().Find(*this)) d->extra->onKill = std::move(callback);
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Sequences

Sequence& Sequence::Append(Tween tween) {
  // The current duration is the end of the timeline so far: with 2 seconds already in it, the new
  // tween starts at 2.
  if (const TweenData* s = Manager().Find(*this)) Manager().AddToSequence(*this, tween, s->duration, false);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  // Uses the start time of the last insertion instead of the end, so the two run side by side.
  if (const TweenData* s = Manager().Find(*this)) Manager().AddToSequence(*this, tween, s->extra->lastInsert, false);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  Manager().AddToSequence(*this, tween, std::max(0.0f, atSeconds), false);
  return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
  Manager().AddToSequence(*this, tween, 0, true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Adds only empty time, which the next Append or AppendCallback then starts after: 1 second plus
  // an interval of 0.5 puts it at 1.5. Once the sequence has started, its length is left alone.
  if (TweenData* s = Manager().Find(*this); s && !s->started) s->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  Manager().ShiftSequence(*this, std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (const TweenData* s = Manager().Find(*this)) Manager().AddCallback(*this, s->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  Manager().AddCallback(*this, std::max(0.0f, atSeconds), std::move(callback));
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Builders and control by target

namespace Tweens {

namespace {

// Shared base of the To overloads: each packs its type into a vec4 and unpacks it in the setter.
// No target is set, so functions that refer to an object need SetTarget or SetLink to stop the
// tween when that object dies.
Tween CustomValue(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, const glm::vec4& end,
                  float seconds) {
  Tween t = Manager().Create(TweenKind::Value);
  TweenData& d = Manager().Data(t.index());
  d.channel = TweenChannel::Custom;
  d.extra->get = std::move(get);
  d.extra->set = std::move(set);
  d.extra->end = end;
  d.duration = std::max(0.0f, seconds);
  return t;
}

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float seconds) {
  // Calling an empty std::function throws, so a missing getter reads as 0 and a missing setter is
  // skipped. The other overloads do the same.
  return CustomValue([g = std::move(getter)] { return glm::vec4(g ? g() : 0.0f, 0, 0, 0); },
                     [s = std::move(setter)](const glm::vec4& v) {
                       if (s) s(v.x);
                     },
                     glm::vec4(end, 0, 0, 0), seconds);
}

Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& end,
         float seconds) {
  return CustomValue([g = std::move(getter)] { return glm::vec4(g ? g() : glm::vec3(0), 0); },
                     [s = std::move(setter)](const glm::vec4& v) {
                       if (s) s(glm::vec3(v));
                     },
                     glm::vec4(end, 0), seconds);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& end, float seconds) {
  return CustomValue([g = std::move(getter)] { return g ? g().ToVec4() : glm::vec4(0); },
                     [s = std::move(setter)](const glm::vec4& v) {
                       if (s) s(Color::FromVec4(v));
                     },
                     end.ToVec4(), seconds);
}

Tween Value(float from, float to, float seconds, std::function<void(float)> onValue) {
  // The start is captured by value because the getter is called after this function has returned.
  return To([from] { return from; }, std::move(onValue), to, seconds);
}

Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
  Tween t = Manager().Create(TweenKind::Callback);
  TweenData& d = Manager().Data(t.index());
  // The wait is the tween's duration and not its delay, so each loop waits again before the call.
  d.duration = std::max(0.0f, seconds);
  d.extra->call = std::move(callback);
  d.stepCalls = d.extra->onStepComplete || d.extra->call;
  d.realTime = realTime;
  return t;
}

Sequence CreateSequence() { return Sequence(Manager().Create(TweenKind::Sequence)); }

// The numbers select the manager's action: 0 kills, 1 completes and then kills, 2 completes, 3
// pauses, 4 plays and 5 only counts. They have to stay in step with ForTarget.
int Kill(const Object& target, bool complete) { return Manager().ForTarget(&target, complete ? 1 : 0); }
int Complete(const Object& target) { return Manager().ForTarget(&target, 2); }
int Pause(const Object& target) { return Manager().ForTarget(&target, 3); }
int Play(const Object& target) { return Manager().ForTarget(&target, 4); }
bool IsTweening(const Object& target) { return Manager().ForTarget(&target, 5) > 0; }
// A null target stands for every tween instead of one object's.
int KillAll(bool complete) { return Manager().ForTarget(nullptr, complete ? 1 : 0); }

}  // namespace Tweens

}  // namespace grocer
