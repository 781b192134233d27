#include "platform/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/time.h"

namespace grocer {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.entry) p.entry->leaf = p.parent;
    return p.parent;  // the caller goes on at once
  }
  if (p.entry) p.entry->state = RoutineState::Finished;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  Log::Error("A routine threw an exception; the game cannot go on.");
  std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
  promise_type& child = handle_.promise();
  child.parent = caller;
  child.entry = caller.promise().entry;
  if (child.entry) child.entry->leaf = handle_;
  return handle_;  // run the child now, up to its first wait
}

bool RoutineHandle::IsRunning() const {
  auto entry = entry_.lock();
  return entry && entry->state == RoutineState::Running;
}

namespace Wait {

void Awaiter::await_suspend(Routine::Handle h) noexcept {
  h.promise().wait = wait;
  h.promise().wait.issuedFrame = Time::frameCount;
}

namespace {
RoutineWait WaitOf(RoutineWait::Kind kind) {
  RoutineWait w;
  w.kind = kind;
  return w;
}
}  // namespace

Awaiter NextFrame() { return {WaitOf(RoutineWait::Kind::NextFrame)}; }

Awaiter Seconds(float seconds) {
  RoutineWait w = WaitOf(RoutineWait::Kind::GameTime);
  w.until = Time::time + seconds;
  return {std::move(w)};
}

Awaiter Realtime(float seconds) {
  RoutineWait w = WaitOf(RoutineWait::Kind::RealTime);
  w.until = Time::unscaledTime + seconds;
  return {std::move(w)};
}

Awaiter UntilCondition(std::function<bool()> condition) {
  RoutineWait w = WaitOf(RoutineWait::Kind::Until);
  w.condition = std::move(condition);
  return {std::move(w)};
}

}  // namespace Wait

RoutineScheduler& RoutineScheduler::Instance() {
  static RoutineScheduler scheduler;
  return scheduler;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  if (!routine.handle()) return {};
  auto entry = std::make_shared<RoutineEntry>();
  entry->root = entry->leaf = routine.Release();
  entry->root.promise().entry = entry.get();
  entry->owner = owner;
  entries_.push_back(entry);
  // Like any routine start, it runs at once up to its first wait.
  Step(*entry);
  return RoutineHandle(entry);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineEntry>& entry) {
  if (!entry || entry->state != RoutineState::Running) return;
  entry->state = RoutineState::Stopped;
  sweepNeeded_ = true;
  if (!entry->resuming) Destroy(*entry);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->owner == owner) Stop(std::shared_ptr<RoutineEntry>(entries_[i]));
}

// A wait of "seconds" resumes on the first frame whose clock has reached the target; the small
// tolerance keeps sums of 1/60 steps from costing an extra frame.
bool RoutineScheduler::Ready(const RoutineWait& wait) {
  constexpr double kTolerance = 1e-6;
  switch (wait.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::NextFrame: return Time::frameCount > wait.issuedFrame;
    case RoutineWait::Kind::GameTime: return Time::frameCount > wait.issuedFrame && Time::time + kTolerance >= wait.until;
    case RoutineWait::Kind::RealTime:
      return Time::frameCount > wait.issuedFrame && Time::unscaledTime + kTolerance >= wait.until;
    case RoutineWait::Kind::Until: return wait.condition && wait.condition();
  }
  return true;
}

void RoutineScheduler::Step(RoutineEntry& entry) {
  entry.resuming = true;
  entry.leaf.promise().wait = RoutineWait{};
  entry.leaf.resume();
  entry.resuming = false;
  if (entry.state != RoutineState::Running) {
    sweepNeeded_ = true;
    Destroy(entry);
  }
}

void RoutineScheduler::Resume() {
  // Routines started during this walk already ran to their first wait; they are looked at from
  // the next frame on.
  const size_t count = entries_.size();
  walking_ = true;
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    // Not a counted copy: entries leave the list only in Sweep, after the walk, so this one
    // outlives its step even if the step starts routines (the list may move, the entry does not).
    RoutineEntry* entry = entries_[i].get();
    if (entry->state != RoutineState::Running) continue;
    if (!Ready(entry->leaf.promise().wait)) continue;
    Step(*entry);
  }
  walking_ = false;
  Sweep();
}

void RoutineScheduler::Destroy(RoutineEntry& entry) {
  if (entry.root) {
    entry.root.destroy();  // frees nested routines it was awaiting, too
    entry.root = entry.leaf = nullptr;
  }
}

void RoutineScheduler::Sweep() {
  if (!sweepNeeded_) return;
  sweepNeeded_ = false;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const auto& e) { return e->state != RoutineState::Running && !e->resuming; }),
                 entries_.end());
}

void RoutineScheduler::Clear() {
  for (auto& entry : entries_) {
    entry->state = RoutineState::Stopped;
    if (!entry->resuming) Destroy(*entry);
  }
  // Called from inside the walk (a scene loaded by a routine), the stopped entries are swept when
  // the walk ends instead of pulled from under it.
  if (walking_) {
    sweepNeeded_ = true;
    return;
  }
  entries_.clear();
  sweepNeeded_ = false;
}

}  // namespace grocer
