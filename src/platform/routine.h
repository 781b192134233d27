// Routines: long-running game behaviour written as C++20 coroutines ("walk to the shelf, wait a
// quarter second per item, then queue"). A routine is owned by a component and resumed once per
// frame by the scheduler while its wait lasts; it ends when it returns, when it is stopped, or
// when its component's object is deactivated or destroyed.
//
//   Routine Serve() {
//     co_await Wait::Seconds(0.25f);     // game time (stops while the store is paused)
//     co_await Wait::Realtime(1);        // real time
//     co_await Wait::NextFrame();
//     co_await Wait::Until([&] { return queue.empty(); });
//     co_await Walk();                   // another routine, run to its end
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace grocer {

class Component;
struct RoutineEntry;

enum class RoutineState { Running, Finished, Stopped };

// What the innermost coroutine of a routine is waiting for.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameTime, RealTime, Until };
  Kind kind = Kind::None;
  double until = 0;           ///< seconds on the matching clock
  int64_t issuedFrame = 0;
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> parent;  // the routine awaiting this one
    RoutineEntry* entry = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle handle() const { return handle_; }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

  // Awaiting a routine runs it to its end (its waits included) before the caller goes on.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle caller) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// A routine as the scheduler keeps it.
struct RoutineEntry {
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost coroutine, whose wait decides when to resume
  Component* owner = nullptr;
  RoutineState state = RoutineState::Running;
  bool resuming = false;
};

// Handle held by game code to stop a routine; safe to use after the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineEntry> entry) : entry_(std::move(entry)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  std::shared_ptr<RoutineEntry> Lock() const { return entry_.lock(); }

 private:
  std::weak_ptr<RoutineEntry> entry_;
};

namespace Wait {

struct Awaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

Awaiter NextFrame();
Awaiter Seconds(float seconds);   ///< game time; resumes on the first frame at least that late
Awaiter Realtime(float seconds);  ///< unscaled time

// A condition for Until: a callable returning bool that owns nothing it would release when
// destroyed (captures of `this`, references, plain numbers and handles). g++ 12 destroys a lambda
// written inside a co_await expression twice, so a captured Ref, shared pointer or std::function
// would be released twice and free what is still held; the compiler refuses such a condition.
template <class F>
concept WaitCondition = std::is_trivially_destructible_v<std::decay_t<F>> && std::is_invocable_r_v < bool,
        std::decay_t<F>
& > ;

Awaiter UntilCondition(std::function<bool()> condition);  ///< use Until, which checks the condition's type
template <class F>
  requires WaitCondition<F> Awaiter Until(F condition) {  ///< checked once a frame
    return UntilCondition(std::function<bool()>(std::move(condition)));
  }
// Until a tween (or anything with IsActive()) has ended.
template <class T>
Awaiter For(T tween) {
  return Until([tween]() mutable { return !tween.IsActive(); });
}

}  // namespace Wait

// Runs every routine of the scene. The frame calls Resume once, after Update.
class RoutineScheduler {
 public:
  static RoutineScheduler& Instance();

  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(const std::shared_ptr<RoutineEntry>& entry);
  void StopAllOf(const Component* owner);
  void Resume();   // resume every routine whose wait is over
  void Clear();    // drop every routine (scene change, tests)
  size_t Count() const { return entries_.size(); }

 private:
  void Step(RoutineEntry& entry);
  static bool Ready(const RoutineWait& wait);
  void Sweep();
  void Destroy(RoutineEntry& entry);

  std::vector<std::shared_ptr<RoutineEntry>> entries_;
  bool sweepNeeded_ = false;
  bool walking_ = false;  // Resume is going through entries_
};

}  // namespace grocer
