/*
 * Follows single tweens through their life: timing, loops, start and end values, clocks, control
 * by handle and by target, destruction of what they move, callbacks that change other tweens, and
 * routines waiting on them. Tweens are made between frames or inside callbacks and advance when
 * the engine steps. A Tween is a handle to a reusable slot, so a test can keep it and ask whether
 * the tween is still alive. By default a finished tween is killed, which is why several tests end
 * by checking for an inactive handle or an empty manager.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"
#include "tween_fixture.h"

namespace grocer {
namespace {

// ---------------------------------------------------------------------------------------------
// Timing and eases

TEST_F(TweenTest, AOneSecondMoveSampledAtExactFrames) {
  struct Sample {
    int frame;
    float linearX;
    float defaultX;  // out-quad
  };
  // Out-quad is 1 - (1 - t)^2, so at a quarter of the time it gives 1 - 0.5625 = 0.4375, and x is
  // 4.375. Frame 0 is read before anything has moved.
  const Sample samples[] = {{0, 0, 0}, {15, 2.5f, 4.375f}, {30, 5, 7.5f}, {45, 7.5f, 9.375f}, {60, 10, 10}};
  GameObject& linear = Make("Linear");
  GameObject& plain = Make("Plain");
  Tween a = Tweens::Move(linear.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
  Tween b = Tweens::Move(plain.transform(), {10, 0, 0}, 1);
  int frame = 0;
  for (const Sample& s : samples) {
    Frames(s.frame - frame);
    frame = s.frame;
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_NEAR(linear.transform().position().x, s.linearX, 1e-4f);
    EXPECT_NEAR(plain.transform().position().x, s.defaultX, 1e-4f);
  }
  EXPECT_FALSE(a.IsActive()) << "a finished tween is killed on its last frame";
  EXPECT_FALSE(b.IsActive());
}

TEST_F(TweenTest, ATweenStartsMovingOnTheFrameAfterItWasCreated) {
  GameObject& crate = Make("Crate");
  Frames(3);
  // Made between frames 3 and 4, so frame 4 already moves it by one step: 6 / 60 = 0.1.
  Tweens::MoveX(crate.transform(), 6, 1).SetEase(Ease::Linear);
  Frames(1);
  EXPECT_NEAR(crate.transform().position().x, 0.1f, 1e-5f);
}

TEST_F(TweenTest, ADelayHoldsTheTweenAndStartValuesAreReadWhenItStarts) {
  GameObject& note = Make("Note", {1, 0, 0});
  int starts = 0;
  // The delay takes the first 30 frames, after which the tween has started with nothing elapsed.
  // Because the start value is read at that point, it runs from 3 to 5; a value read at creation
  // would pull the note back to 1.
  Tween t = Tweens::MoveX(note.transform(), 5, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
  Seconds(0.25);
  note.transform().SetPosition({3, 0, 0});  // moved by someone else while the tween waits
  Seconds(0.25);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(note.transform().position().x, 3, 1e-5f);
  EXPECT_NEAR(t.Elapsed(), 0, 1e-5f);
  Seconds(0.5);
  EXPECT_NEAR(note.transform().position().x, 4, 1e-4f) << "halfway from 3, where it stood at the start";
  Seconds(0.5);
  EXPECT_NEAR(note.transform().position().x, 5, 1e-5f);
  EXPECT_EQ(starts, 1);
}

// ---------------------------------------------------------------------------------------------
// Loops

TEST_F(TweenTest, LoopsRunTheirRounds) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<double, float>> samples;  // seconds from the start, x
    bool aliveAtEnd;
  };
  // The move is linear from 0 to 10 in one second, so x follows from the round and the part of it
  // done. The endless yoyo at 11.25 s is in its twelfth round, on the way back: 10 - 2.5 = 7.5. An
  // incremental round begins where the last one ended, so 2.5 s gives 25.
  const Case cases[] = {
      {"yoyo there and back", 2, LoopType::Yoyo, {{0.5, 5}, {1, 10}, {1.5, 5}, {1.75, 2.5f}, {2, 0}}, false},
      {"restart", 2, LoopType::Restart, {{0.5, 5}, {1.25, 2.5f}, {1.75, 7.5f}, {2, 10}}, false},
      {"incremental", 3, LoopType::Incremental, {{0.5, 5}, {1.5, 15}, {2.5, 25}, {3, 30}}, false},
      {"endless restart", -1, LoopType::Restart, {{0.5, 5}, {10.25, 2.5f}, {20.75, 7.5f}}, true},
      {"endless yoyo", -1, LoopType::Yoyo, {{0.5, 5}, {11.25, 7.5f}, {20.75, 7.5f}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The endless cases do not finish by themselves, so the reset is what ends them.
    Engine::Instance().Reset();
    GameObject& marker = Make("Marker");
    Tween t = Tweens::MoveX(marker.transform(), 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    double now = 0;
    for (auto [at, x] : c.samples) {
      Seconds(at - now);
      now = at;
      EXPECT_NEAR(marker.transform().position().x, x, 1e-3f) << "at " << at << " s";
    }
    EXPECT_EQ(t.IsActive(), c.aliveAtEnd);
  }
}

TEST_F(TweenTest, StepCompleteRunsAtTheEndOfEveryRound) {
  GameObject& hand = Make("Hand");
  std::vector<int64_t> rounds;
  int completes = 0;
  // Three yoyo rounds go there, back and there again, so an odd count ends on the target, 0.75.
  Tweens::Scale(hand.transform(), 0.75f, 0.5f)
      .SetLoops(3, LoopType::Yoyo)
      .OnStepComplete([&] { rounds.push_back(Time::frameCount); })
      .OnComplete([&] { ++completes; });
  Seconds(2);
  // The last round counts too: frame 90 brings both a step callback and the completion.
  EXPECT_EQ(rounds, (std::vector<int64_t>{30, 60, 90}));
  EXPECT_EQ(completes, 1);
  ExpectNear(hand.transform().localScale(), glm::vec3(0.75f));
}

// ---------------------------------------------------------------------------------------------
// Relative, from, value tweens

TEST_F(TweenTest, RelativeEndValuesAreOffsetsFromTheStart) {
  GameObject& arrow = Make("Arrow", {1, 2, 3});
  arrow.transform().SetLocalScale({2, 2, 2});
  // A relative target is added to the start, so y becomes 2 + 5 = 7. The single number given to
  // Scale goes to all three axes: 2 + 0.1.
  Tweens::Move(arrow.transform(), {0, 5, 0}, 1).SetRelative();
  Tweens::Scale(arrow.transform(), 0.1f, 0.25f).SetRelative().SetEase(Ease::InOutSine);
  Seconds(1);
  ExpectNear(arrow.transform().position(), {1, 7, 3});
  ExpectNear(arrow.transform().localScale(), glm::vec3(2.1f));
}

TEST_F(TweenTest, FromStartsAtTheGivenValue) {
  GameObject& label = Make("Label");
  // From replaces the current value as the start. The label is already at scale 1, so without it
  // nothing would be seen to move.
  Tweens::Scale(label.transform(), 1.0f, 0.3f).From(0.0f).SetEase(Ease::Linear);
  Frames(9);
  ExpectNear(label.transform().localScale(), glm::vec3(0.5f));
  Frames(9);
  ExpectNear(label.transform().localScale(), glm::vec3(1));
}

TEST_F(TweenTest, ValueTweensDriveGettersAndSetters) {
  float fill = 0.25f;
  glm::vec3 offset(0);
  Color color = Color::White();
  std::vector<float> alphas;
  // The getter gives the start value and the setter takes the new ones: from 0.25 to 1, half the
  // time gives 0.625.
  Tweens::To([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1).SetEase(Ease::Linear);
  Tweens::To([&] { return offset; }, [&](glm::vec3 v) { offset = v; }, glm::vec3(2, 4, 6), 1).SetEase(Ease::Linear);
  Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color(1, 0, 0, 0), 1).SetEase(Ease::Linear);
  Tweens::Value(1, 0, 0.2f, [&](float a) { alphas.push_back(a); }).SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(fill, 0.625f, 1e-5f);
  ExpectNear(offset, {1, 2, 3});
  EXPECT_NEAR(color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(color.a, 0.5f, 1e-5f);
  ASSERT_EQ(alphas.size(), 12u);
  // The setter is not called at creation. The 0.2 s give 12 calls, and the first is already a
  // twelfth of the way down.
  EXPECT_NEAR(alphas.front(), 1 - 1 / 12.0f, 1e-5f);
  EXPECT_EQ(alphas.back(), 0);
  Seconds(0.5);
  EXPECT_EQ(fill, 1);
  EXPECT_EQ(color, Color(1, 0, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// Clocks

TEST_F(TweenTest, RealTimeTweensRunWhileTheStoreIsPausedAndGameTimeOnesDoNot) {
  GameObject& hand = Make("Hand");
  GameObject& customer = Make("Customer");
  int realCalls = 0, gameCalls = 0;
  Tweens::MoveX(hand.transform(), 1, 1).SetEase(Ease::Linear).SetRealTime();
  Tweens::MoveX(customer.transform(), 1, 1).SetEase(Ease::Linear);
  Tweens::DelayedCall(0.5f, [&] { ++realCalls; }, true);
  Tweens::DelayedCall(0.5f, [&] { ++gameCalls; });
  // Stops game time while frames go on. The tween set to real time and the delayed call made with
  // true still advance.
  Time::timeScale = 0;
  Seconds(0.5);
  EXPECT_NEAR(hand.transform().position().x, 0.5f, 1e-4f);
  EXPECT_EQ(customer.transform().position().x, 0);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(gameCalls, 0);
  Time::timeScale = 1;
  Seconds(0.5);
  EXPECT_NEAR(customer.transform().position().x, 0.5f, 1e-4f);
  EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, DelayedCallsFireOnTimeAndRepeat) {
  std::vector<int64_t> once, repeating, everyFrame;
  Tweens::DelayedCall(0.25f, [&] { once.push_back(Time::frameCount); });
  Tween timer = Tweens::DelayedCall(0.5f, [&] { repeating.push_back(Time::frameCount); }).SetLoops(-1);
  // A round of zero length is over as soon as it begins, so an endless repeat has to be held to
  // one call a frame: 90 in 1.5 s.
  Tween tick = Tweens::DelayedCall(0, [&] { everyFrame.push_back(Time::frameCount); }).SetLoops(-1);
  Seconds(1.5);
  EXPECT_EQ(once, (std::vector<int64_t>{15}));
  EXPECT_EQ(repeating, (std::vector<int64_t>{30, 60, 90}));
  EXPECT_EQ(everyFrame.size(), 90u);
  EXPECT_TRUE(timer.IsActive());
  tick.Kill();
  Frames(1);
  EXPECT_EQ(everyFrame.size(), 90u);
}

// ---------------------------------------------------------------------------------------------
// Control

TEST_F(TweenTest, CompleteJumpsToTheEndAndCallsOnCompleteOnce) {
  GameObject& marker = Make("Marker");
  int completes = 0, updates = 0, kills = 0;
  Tween t = Tweens::Scale(marker.transform(), 1.1f, 0.25f)
                .OnComplete([&] { ++completes; })
                .OnUpdate([&] { ++updates; })
                .OnKill([&] { ++kills; });
  Frames(2);
  // Clears the updates of the two frames played, so the check below shows what Complete does by
  // itself.
  updates = 0;
  t.Complete();
  ExpectNear(marker.transform().localScale(), glm::vec3(1.1f));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());
  // The tween is already gone, so this call does nothing, and the 20 frames run past its natural
  // end at frame 15.
  t.Complete();
  Frames(20);
  EXPECT_EQ(completes, 1);

  // A delayed call completed early runs its body.
  int calls = 0;
  Tweens::DelayedCall(5, [&] { ++calls; }).Complete();
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, PausePlayRestartAndKill) {
  GameObject& fill = Make("Fill");
  // Without auto-kill the finished tween stays alive, which the later Restart needs.
  Tween t = Tweens::MoveX(fill.transform(), 1, 1).SetEase(Ease::Linear).SetAutoKill(false);
  Seconds(0.25);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Seconds(0.5);
  EXPECT_NEAR(fill.transform().position().x, 0.25f, 1e-4f);
  t.Play();
  Seconds(0.75);
  EXPECT_NEAR(fill.transform().position().x, 1, 1e-5f);
  EXPECT_TRUE(t.IsActive()) << "auto-kill is off";
  EXPECT_TRUE(t.IsComplete());
  t.Restart();
  // Restart puts the start value back at once, before another frame runs.
  EXPECT_EQ(fill.transform().position().x, 0);
  Seconds(0.5);
  EXPECT_NEAR(fill.transform().position().x, 0.5f, 1e-4f);
  int kills = 0;
  t.OnKill([&] { ++kills; });
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(kills, 1);
  // Calls through the handle of a killed tween are ignored: OnKill does not run again and Play
  // does not bring it back.
  t.Kill();
  t.Play();
  Seconds(0.5);
  EXPECT_NEAR(fill.transform().position().x, 0.5f, 1e-4f);
  EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, AnOldHandleNeverReachesTheTweenThatReusedItsSlot) {
  GameObject& a = Make("A");
  Tween first = Tweens::MoveX(a.transform(), 1, 0.1f);
  first.Kill();
  Tween second = Tweens::MoveX(a.transform(), 2, 0.5f).SetEase(Ease::Linear);
  // Both handles carry the same index, so something more has to tell them apart once a slot is
  // reused. Otherwise the calls on the first handle would kill or complete the second tween.
  EXPECT_EQ(first.index(), second.index()) << "the slot is reused";
  EXPECT_FALSE(first.IsActive());
  first.Kill();
  first.Complete();
  EXPECT_TRUE(second.IsActive());
  Seconds(0.25);
  EXPECT_NEAR(a.transform().position().x, 1, 1e-4f);
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, ControlByTarget) {
  GameObject& pile = Make("Pile");
  GameObject& other = Make("Other");
  int completes = 0;
  Tweens::MoveX(pile.transform(), 1, 1).OnComplete([&] { ++completes; });
  Tweens::Scale(pile.transform(), 2.0f, 1);
  Tweens::MoveX(other.transform(), 2, 2).SetEase(Ease::Linear);
  float value = 0;
  // A value tween moves no object, so SetTarget is what lets calls on the pile find it. That makes
  // three tweens for the pile.
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1).SetTarget(pile);

  EXPECT_EQ(Tweens::Pause(pile.transform()), 3) << "a transform stands for its game object";
  // A paused tween is still alive but does not count as tweening.
  EXPECT_FALSE(Tweens::IsTweening(pile));
  EXPECT_TRUE(Tweens::IsTweening(other));
  Seconds(0.5);
  EXPECT_EQ(pile.transform().position().x, 0);
  EXPECT_EQ(Tweens::Play(pile), 3);
  EXPECT_EQ(Tweens::Complete(pile), 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(pile.transform().position().x, 1);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(Tweens::IsTweening(pile));

  Tweens::MoveX(pile.transform(), 5, 1);
  // Without the second argument the tween stops where it stands, so x stays at 1.
  EXPECT_EQ(Tweens::Kill(pile), 1);
  Seconds(0.5);
  EXPECT_EQ(pile.transform().position().x, 1);
  EXPECT_NEAR(other.transform().position().x, 1, 1e-4f) << "other targets go on";
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);

  // Killing with completion lands the tween first.
  int kills = 0;
  Tweens::MoveX(pile.transform(), 3, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Tweens::MoveZ(other.transform(), 3, 1);
  EXPECT_EQ(Tweens::Kill(pile, true), 1);
  EXPECT_EQ(pile.transform().position().x, 3);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(Tweens::KillAll(true), 1);
  EXPECT_EQ(other.transform().position().z, 3);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectNeverCallsBack) {
  struct Probe : Component {};
  GameObject& copy = Make("Copy");
  GameObject& owner = Make("Owner");
  Probe& probe = owner.AddComponent<Probe>();
  int calls = 0;
  auto count = [&] { ++calls; };
  // Tweens are tied to a doomed object in three ways here: by the transform they move, by a linked
  // component and by a target set by hand. For none of them does even OnKill run.
  Tween jump = Tweens::Jump(copy.transform(), {0, 0, 5}, 1, 1, 1).OnUpdate(count).OnComplete(count).OnKill(count);
  float fill = 0;
  Tween bar = Tweens::To([&] { return fill; }, [&](float v) { fill = v; ++calls; }, 1.0f, 1)
                  .SetLink(probe)
                  .OnKill(count);
  Tween later = Tweens::DelayedCall(1, count).SetTarget(copy.transform());
  Seconds(0.25);
  calls = 0;
  scene().Destroy(copy);
  scene().Destroy(owner);
  Seconds(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(jump.IsActive());
  EXPECT_FALSE(bar.IsActive());
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);

  // A component destroyed on its own takes its linked tweens along once it is gone.
  GameObject& counter = Make("Counter");
  Probe& bin = counter.AddComponent<Probe>();
  Tween work = Tweens::DelayedCall(1, count).SetLink(bin);
  scene().Destroy(bin);
  Seconds(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(work.IsActive());
}

TEST_F(TweenTest, AnObjectDestroyedThisFrameStopsItsTweensAtOnce) {
  GameObject& note = Make("Note");
  int updates = 0;
  Tweens::MoveX(note.transform(), 1, 1).OnUpdate([&] { ++updates; });
  Frames(1);
  scene().Destroy(note);  // freed at the end of the next frame; its tweens stop now
  Frames(1);
  EXPECT_EQ(updates, 1);
}

// ---------------------------------------------------------------------------------------------
// Callbacks that change tweens

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensWhileTheyRun) {
  GameObject& a = Make("A");
  GameObject& b = Make("B");
  GameObject& c = Make("C");
  int selfUpdates = 0;
  // Declared before it is assigned, so the lambda can capture it by reference and kill the tween
  // it belongs to.
  Tween self;
  self = Tweens::MoveX(a.transform(), 1, 1).OnUpdate([&] {
    ++selfUpdates;
    self.Kill();
  });
  Tween victim = Tweens::MoveX(b.transform(), 1, 1);
  Tween spawned;
  Tweens::DelayedCall(0.1f, [&] {
    victim.Kill();
    spawned = Tweens::MoveX(c.transform(), 1, 0.5f).SetEase(Ease::Linear);
    for (int i = 0; i < 100; ++i) Tweens::DelayedCall(1, [] {});  // the pool grows under the call
  });
  Seconds(0.1);
  EXPECT_EQ(selfUpdates, 1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  ASSERT_TRUE(spawned.IsActive());
  EXPECT_EQ(c.transform().position().x, 0) << "a tween made in a callback starts next frame";
  Seconds(0.25);
  EXPECT_NEAR(c.transform().position().x, 0.5f, 1e-4f);

  // Killing everything from inside a completion.
  int after = 0;
  Tweens::DelayedCall(0.1f, [&] { Tweens::KillAll(); });
  Tweens::DelayedCall(0.2f, [&] { ++after; });
  Seconds(0.5);
  EXPECT_EQ(after, 0);
  // KillAll also took the hundred one-second calls made above, which would still be waiting at
  // this point.
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillingATargetFromItsOwnCompletionIsSafe) {
  GameObject& note = Make("Note");
  int completes = 0;
  // The callback kills and destroys the very object whose tween is completing. The scale tween,
  // with 0.75 s left to run, goes with it.
  Tweens::LocalJump(note.transform(), {0, 1, 0}, 1, 1, 0.25f).OnComplete([&] {
    ++completes;
    Tweens::Kill(note);
    scene().Destroy(note);
  });
  Tweens::ScaleY(note.transform(), 0.5f, 1);
  Seconds(1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Routines

struct TweenWaiter : Component {
  Tween tween;
  // Stays -1 until the routine goes on, a value no frame number takes.
  int64_t resumedFrame = -1;
  Routine WaitForIt() {
    co_await Wait::For(tween);
    resumedFrame = Time::frameCount;
  }
};

TEST_F(TweenTest, ARoutineWaitingForATweenGoesOnAfterItEnds) {
  GameObject& crate = Make("Crate");
  TweenWaiter& waiter = crate.AddComponent<TweenWaiter>();
  waiter.tween = Tweens::LocalJump(crate.transform(), {0, 1, 0}, 1, 1, 0.5f);
  // The tween is assigned first, so the routine has something to wait for. Routines run before
  // tweens within a frame: the jump ends in frame 30 after the routine has had its turn, so the
  // routine goes on in frame 31.
  waiter.StartRoutine(waiter.WaitForIt());
  Seconds(0.5);
  EXPECT_EQ(waiter.resumedFrame, -1) << "the tween ends after the routines of its last frame";
  Frames(1);
  EXPECT_EQ(waiter.resumedFrame, 31);
}

TEST_F(TweenTest, EngineResetDropsEveryTween) {
  int calls = 0;
  Tweens::DelayedCall(0.1f, [&] { ++calls; });
  // The call was due on frame 6; after the reset nothing is left to make it.
  Engine::Instance().Reset();
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0u);
  Seconds(0.5);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace grocer
