// Routines resume on the frames their waits promise, nest, and end with their object.
#include "platform/routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Its routines write to `log` as they go, and the tests compare the names and frame numbers found
// there with what the waits should give.
class Walker : public Component {
 public:
  std::vector<std::pair<std::string, int64_t>> log;  // what happened on which frame

  Routine Shop() {
    log.push_back({"start", Time::frameCount});
    co_await Wait::Seconds(0.5f);
    log.push_back({"half second", Time::frameCount});
    co_await Wait::NextFrame();
    log.push_back({"next frame", Time::frameCount});
    // Waiting on another routine holds this one until that one has finished. The two items take 15
    // frames each at 1/60 s, so they land on frames 31 + 15 = 46 and 61, and this routine goes on
    // within frame 61.
    co_await TakeItems(2);
    log.push_back({"items taken", Time::frameCount});
  }
  Routine TakeItems(int count) {
    for (int i = 0; i < count; ++i) {
      co_await Wait::Seconds(0.25f);
      log.push_back({"item", Time::frameCount});
    }
  }
  Routine Realtime() {
    co_await Wait::Realtime(0.1f);
    log.push_back({"real", Time::frameCount});
  }
  // It never finishes by itself, so it ends only when it is stopped or its object goes. The wait
  // comes before the log entry, so starting it logs nothing and n frames give n ticks.
  Routine Forever() {
    for (;;) {
      co_await Wait::NextFrame();
      log.push_back({"tick", Time::frameCount});
    }
  }
};

class Routines : public testing::EngineTest {
 protected:
  Walker& MakeWalker() { return scene().CreateObject("Walker").AddComponent<Walker>(); }
};

TEST_F(Routines, WaitsResumeOnTheFramesTheyPromise) {
  Walker& w = MakeWalker();
  w.StartRoutine(w.Shop());
  Step(100);
  using Log = std::vector<std::pair<std::string, int64_t>>;
  // Started at frame 0 (synchronously), 30 frames of 1/60 s make half a second.
  EXPECT_EQ(w.log, (Log{{"start", 0}, {"half second", 30}, {"next frame", 31}, {"item", 46}, {"item", 61},
                        {"items taken", 61}}));
}

TEST_F(Routines, GameTimeWaitsStopWhileTimeIsScaledToZeroButRealtimeGoesOn) {
  Walker& w = MakeWalker();
  // Set before either routine starts, so Shop's half second never begins to count down and only
  // its "start" entry is logged.
  Time::timeScale = 0;
  w.StartRoutine(w.Shop());
  w.StartRoutine(w.Realtime());
  Step(60);
  // Stops the test here if an entry is missing, since the next lines index the log.
  ASSERT_EQ(w.log.size(), 2u);
  EXPECT_EQ(w.log[0].first, "start");
  EXPECT_EQ(w.log[1].first, "real");
}

TEST_F(Routines, EndWhenTheirObjectIsDeactivatedOrDestroyed) {
  Walker& w = MakeWalker();
  RoutineHandle handle = w.StartRoutine(w.Forever());
  Step(3);
  EXPECT_EQ(w.log.size(), 3u);
  w.gameObject().SetActive(false);
  // Checked without a Step in between: deactivating ends the routine at once, not on the next
  // frame.
  EXPECT_FALSE(handle.IsRunning());
  w.gameObject().SetActive(true);
  Step(3);
  EXPECT_EQ(w.log.size(), 3u) << "a deactivated object's routines do not come back";

  w.StartRoutine(w.Forever());
  scene().Destroy(w.gameObject());
  Step(3);
  // Counts the whole scheduler, so neither this routine nor the earlier one may linger. The walker
  // was destroyed with its object, so its log must not be read here.
  EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
}

TEST_F(Routines, StopRoutineEndsOnlyThatOne) {
  Walker& w = MakeWalker();
  RoutineHandle ticking = w.StartRoutine(w.Forever());
  w.StartRoutine(w.Shop());
  Step(2);
  w.StopRoutine(ticking);
  Step(40);
  // The two ticks come from the two frames before the stop; the 40 frames after it must add none.
  EXPECT_EQ(std::count_if(w.log.begin(), w.log.end(), [](auto& e) { return e.first == "tick"; }), 2);
  // Shop reaches this entry on frame 31, well within the 42 frames stepped, so stopping its
  // neighbour did not disturb it.
  EXPECT_TRUE(std::any_of(w.log.begin(), w.log.end(), [](auto& e) { return e.first == "next frame"; }));
}

TEST_F(Routines, UntilIsCheckedEveryFrame) {
  Walker& w = MakeWalker();
  bool open = false;
  // The walker and the flag are passed as parameters, not captured. The lambda object dies at the
  // end of this statement while the coroutine lives on, and captures would die with it; parameters
  // are kept in the coroutine's own frame.
  w.StartRoutine([](Walker& self, bool& gate) -> Routine {
    co_await Wait::Until([&] { return gate; });
    self.log.push_back({"through", Time::frameCount});
  }(w, open));
  Step(5);
  EXPECT_TRUE(w.log.empty());
  open = true;
  Step();
  ASSERT_EQ(w.log.size(), 1u);
  // Five frames passed with the gate shut, so the sixth is the first whose check succeeds.
  EXPECT_EQ(w.log[0].second, 6);
}

// What Wait::Until takes, asked of the compiler itself.
template <class F>
concept UntilTakes = requires(F f) {
  Wait::Until(std::move(f));
};

// g++ 12 destroys a lambda written inside a co_await expression twice: a condition that releases
// something when destroyed (a Ref's hold, a shared count) must not compile.
TEST(RoutineConditions, UntilTakesOnlyConditionsWithNothingToRelease) {
  Ref<Component> held;
  auto holdsARef = [held] { return !held; };
  auto sharesAPointer = [shared = std::make_shared<int>(1)] { return *shared > 0; };
  std::function<bool()> wrapped = [] { return true; };
  static_assert(!UntilTakes<decltype(holdsARef)>);
  static_assert(!UntilTakes<decltype(sharesAPointer)>);
  static_assert(!UntilTakes<decltype(wrapped)>);
  static_assert(!UntilTakes<int>, "not a condition at all");

  int count = 0;
  Component* owner = nullptr;
  auto byReference = [&count] { return count > 0; };
  auto byPointer = [owner] { return owner == nullptr; };
  static_assert(UntilTakes<decltype(byReference)>);
  static_assert(UntilTakes<decltype(byPointer)>);
  EXPECT_TRUE(holdsARef() && sharesAPointer() && wrapped() && !byReference() && byPointer());
}

// A routine woken in the frame's walk may start many more (the scheduler's list grows under the
// walk) and stop routines later in the list: it goes on to its next wait, those it started wait
// for the next frame, and the stopped ones never run again.
TEST_F(Routines, ARoutineThatStartsAndStopsOthersMidWalkGoesOnCleanly) {
  Walker& w = MakeWalker();
  Walker& other = MakeWalker();
  // Still empty when the first routine gets a reference to it. That works because the routine
  // reads it only after its first wait, when it has been filled in.
  RoutineHandle later;
  w.StartRoutine([](Walker& self, RoutineHandle& stopped) -> Routine {
    co_await Wait::NextFrame();
    // Each new routine runs up to its first wait inside this call and logs nothing yet, so
    // "spawned" is still the first entry.
    for (int i = 0; i < 200; ++i) self.StartRoutine(self.Forever());
    self.StopRoutine(stopped);
    self.log.push_back({"spawned", Time::frameCount});
    co_await Wait::NextFrame();
    self.log.push_back({"after", Time::frameCount});
  }(w, later));
  later = other.StartRoutine(other.Forever());  // after the first in the list
  Step();
  const int64_t spawnedOn = Time::frameCount;
  Step();
  ASSERT_GE(w.log.size(), 2u);
  EXPECT_EQ(w.log[0], std::make_pair(std::string("spawned"), spawnedOn));
  const auto after = std::count(w.log.begin(), w.log.end(), std::make_pair(std::string("after"), spawnedOn + 1));
  // Matches on the exact frame, so a routine run twice in one frame or started a frame late would
  // change the count from 200.
  const auto ticks = std::count(w.log.begin(), w.log.end(), std::make_pair(std::string("tick"), spawnedOn + 1));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(ticks, 200) << "each routine started mid-walk runs from the next frame, once a frame";
  const auto otherTicks = std::count_if(other.log.begin(), other.log.end(),
                                        [&](const auto& entry) { return entry.second >= spawnedOn; });
  EXPECT_EQ(otherTicks, 0) << "a routine stopped mid-walk before its turn does not run, then or later";
  EXPECT_FALSE(later.IsRunning());
}

}  // namespace
}  // namespace grocer
