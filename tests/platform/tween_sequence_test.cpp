/*
 * Checks how a sequence lays tweens, pauses and calls out on one timeline and runs them as a
 * single tween. Tests build the sequence, step frames, then compare poses and often a log of
 * events. Note makes callbacks that write the frame number and a label into that log, so expected
 * entries show both time and order: at 60 frames a second, 0.75 s is frame 45. Killing or
 * completing a sequence reaches its children too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween_fixture.h"

namespace grocer {
namespace {

class SequenceTest : public TweenTest {
 protected:
  std::vector<std::string> events;
  // The callback copies the label but points at the fixture, so it must not run once the test
  // object is gone; the reset in TearDown drops the tweens before that.
  std::function<void()> Note(const std::string& what) {
    return [this, what] { events.push_back(std::to_string(Time::frameCount) + " " + what); };
  }
};

// Append puts a child at the current end, Join at the start of the last appended one and Insert at
// a given time. The log also fixes the order within a frame: on frame 30, a ends before the call
// appended after it.
TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksRunInTimeOrder) {
  GameObject& a = Make("A");
  GameObject& b = Make("B");
  GameObject& c = Make("C");
  GameObject& d = Make("D");
  Sequence s = Tweens::CreateSequence();
  s.Append(Tweens::MoveX(a.transform(), 1, 0.5f).OnStart(Note("a start")).OnComplete(Note("a end")))  // 0 .. 0.5
      .AppendCallback(Note("call"))                                                                      // 0.5
      .AppendInterval(0.25f)                                                                             // .. 0.75
      .Append(Tweens::MoveX(b.transform(), 1, 0.5f).OnStart(Note("b start")))                            // 0.75 .. 1.25
      .Join(Tweens::ScaleX(c.transform(), 2, 0.25f).OnStart(Note("c start")).OnComplete(Note("c end")))  // 0.75 .. 1
      .Insert(0.1f, Tweens::MoveY(d.transform(), 1, 0.2f).OnStart(Note("d start")))                      // 0.1 .. 0.3
      .InsertCallback(0, Note("zero"));
  s.OnStart(Note("seq start")).OnComplete(Note("seq end"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);

  Seconds(0.25);
  EXPECT_NEAR(a.transform().position().x, 0.75f, 1e-4f) << "children keep their own (default) ease";
  EXPECT_EQ(b.transform().position().x, 0) << "not reached yet";
  Seconds(1.25);
  EXPECT_EQ(events, (std::vector<std::string>{"1 seq start", "1 a start", "1 zero", "6 d start", "30 a end",
                                              "30 call", "45 b start", "45 c start", "60 c end", "75 seq end"}));
  EXPECT_EQ(b.transform().position().x, 1);
  EXPECT_EQ(c.transform().localScale().x, 2);
  EXPECT_EQ(d.transform().position().y, 1);
  EXPECT_FALSE(s.IsActive());
}

// Prepend puts its tween in front of everything added so far, so the last one prepended runs
// first: b from 0 to 0.5, the gap to 0.75, then a, which starts on frame 45.
TEST_F(SequenceTest, PrependShiftsEverythingLater) {
  GameObject& a = Make("A");
  GameObject& b = Make("B");
  Sequence s = Tweens::CreateSequence();
  s.Append(Tweens::MoveX(a.transform(), 1, 0.5f).OnStart(Note("a start")))
      .PrependInterval(0.25f)
      .Prepend(Tweens::MoveX(b.transform(), 1, 0.5f).OnStart(Note("b start")));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  Seconds(1.25);
  EXPECT_EQ(events, (std::vector<std::string>{"1 b start", "45 a start"}));
}

TEST_F(SequenceTest, SequencesLoop) {
  struct Case {
    const char* name;
    LoopType type;
    std::vector<std::pair<double, float>> samples;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      // Going back through a call's time in a yoyo passes it again.
      {"yoyo", LoopType::Yoyo, {{0.5, 5}, {1.25, 7.5f}, {1.5, 5}, {2, 0}}, {"30 half", "90 half"}},
      {"restart", LoopType::Restart, {{0.5, 5}, {1.25, 2.5f}, {2, 10}}, {"30 half", "90 half"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset also puts the frame count back to 0, which the expected labels rely on. The log
    // belongs to the fixture and has to be cleared by hand.
    Engine::Instance().Reset();
    events.clear();
    GameObject& panel = Make("Panel");
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::MoveX(panel.transform(), 10, 1).SetEase(Ease::Linear)).InsertCallback(0.5f, Note("half"));
    s.SetLoops(2, c.type);
    double now = 0;
    for (auto [at, x] : c.samples) {
      Seconds(at - now);
      now = at;
      EXPECT_NEAR(panel.transform().position().x, x, 1e-3f) << "at " << at << " s";
    }
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(events, c.calls);
  }
}

// Complete jumps to the state after the last loop. The two-round yoyo adds 0.25 and takes it away
// again, so the panel ends at scale 1, and the shake ends unturned. The sequence's own OnComplete
// still runs, once.
TEST_F(SequenceTest, CompletingASequenceLandsEveryChildAndSkipsTheCallsInBetween) {
  GameObject& tick = Make("Tick");
  GameObject& panel = Make("Panel");
  int ends = 0;
  Sequence s = Tweens::CreateSequence();
  s.Append(Tweens::ScaleX(tick.transform(), 1, 0.25f))
      .AppendCallback(Note("set text"))
      .Append(Tweens::ShakeRotation(panel.transform(), 0.25f, glm::vec3(0, 0, 25), 10, 45).OnStart(Note("sound")))
      .Join(Tweens::Scale(panel.transform(), 0.25f, 0.25f).SetRelative().SetLoops(2, LoopType::Yoyo));
  s.OnComplete([&] { ++ends; });
  Frames(3);
  s.Complete();
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(events.empty()) << "timed calls inside are skipped";
  EXPECT_EQ(tick.transform().localScale().x, 1);
  ExpectNear(panel.transform().localScale(), glm::vec3(1));
  EXPECT_NEAR(std::abs(panel.transform().localRotation().w), 1, 1e-6f);
  EXPECT_FALSE(s.IsActive());
  // Runs past the natural end at 45 frames, where a second completion would show.
  Frames(60);
  EXPECT_EQ(ends, 1);
}

TEST_F(SequenceTest, ASequenceOwnsItsChildren) {
  GameObject& card = Make("Card");
  int childKills = 0;
  Tween move = Tweens::MoveX(card.transform(), 1, 0.5f).OnKill([&] { ++childKills; });
  Tween later = Tweens::MoveZ(card.transform(), 1, 0.5f);
  Sequence s = Tweens::CreateSequence();
  // The timeline is move up to 0.5 s, a gap up to 1.5 s, then later. Running on its own, later
  // would be finished by the 1 s mark.
  s.Append(move).AppendInterval(1).Append(later);
  Seconds(1);
  EXPECT_EQ(card.transform().position().z, 0) << "a child is not updated on its own";
  later.Kill();
  later.Complete();
  EXPECT_TRUE(later.IsActive()) << "a child is controlled through its sequence";
  EXPECT_EQ(card.transform().position().z, 0);
  s.Kill();
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(childKills, 1);
  Seconds(1);
  EXPECT_EQ(card.transform().position().z, 0);
}

TEST_F(SequenceTest, AChildOnADestroyedObjectFallsSilentWhileTheSequenceGoesOn) {
  GameObject& copy = Make("Copy");
  GameObject& board = Make("Board");
  int copyCalls = 0;
  Sequence s = Tweens::CreateSequence();
  s.Append(Tweens::MoveX(copy.transform(), 1, 1).OnUpdate([&] { ++copyCalls; }).OnComplete([&] { ++copyCalls; }))
      .Join(Tweens::MoveX(board.transform(), 1, 1).SetEase(Ease::Linear))
      .AppendCallback(Note("done"));
  Seconds(0.25);
  scene().Destroy(copy);
  // The updates of the first 15 frames have been counted; from here on a single call is an error.
  copyCalls = 0;
  Seconds(1);
  EXPECT_EQ(copyCalls, 0);
  EXPECT_EQ(board.transform().position().x, 1);
  // Still frame 60: the destroyed child does not shorten the timeline.
  EXPECT_EQ(events, (std::vector<std::string>{"60 done"}));
}

TEST_F(SequenceTest, ASequenceBoundToATargetIsCompletedThroughIt) {
  GameObject& slot = Make("Slot", {0, 1, 0});
  GameObject& note = Make("Note", {4, 0, 0});
  note.transform().SetParent(&slot.transform());
  note.transform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  Sequence flight = Tweens::CreateSequence();
  flight.Append(Tweens::LocalJump(note.transform(), glm::vec3(0), 0.5f, 1, 0.5f))
      .Join(Tweens::LocalRotate(note.transform(), glm::vec3(0), 0.5f));
  flight.SetTarget(slot);
  Frames(5);
  // The one match is the sequence itself, which is bound to the slot while its children move the
  // note.
  EXPECT_EQ(Tweens::Complete(slot), 1);
  ExpectNear(note.transform().position(), {0, 1, 0});
  EXPECT_NEAR(std::abs(note.transform().localRotation().w), 1, 1e-6f);
  EXPECT_FALSE(flight.IsActive());
}

TEST_F(SequenceTest, ARockingShakeOfAbsoluteTurnsEndsWhereItBegan) {
  GameObject& prop = Make("Prop");
  const glm::quat r = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
  prop.transform().SetLocalRotation(r);
  auto tilt = [&](float degrees) { return r * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); };
  Sequence s = Tweens::CreateSequence();
  s.Append(Tweens::LocalRotate(prop.transform(), tilt(5), 0.03f).SetEase(Ease::Linear));
  // The swings go to -5, +5, -5 and +5 degrees around r. Their targets are full rotations built
  // from r rather than offsets, so an error in one swing does not add to the next. The length is
  // 0.03 + 4 * 0.06 + 0.03 = 0.3 s.
  for (int i = 0; i < 4; ++i)
    s.Append(Tweens::LocalRotate(prop.transform(), tilt(i % 2 ? 5.0f : -5.0f), 0.06f).SetEase(Ease::Linear));
  s.Append(Tweens::LocalRotate(prop.transform(), r, 0.03f).SetEase(Ease::OutBounce));
  EXPECT_NEAR(s.Duration(), 0.3f, 1e-6f);
  Frames(4);  // 0.0667 s: on the way from +5 to -5 degrees
  // Taking r off leaves the tilt alone. The first swing back is about 61 percent done, so the tilt
  // is near -1 degree.
  float z = glm::degrees(glm::roll(glm::inverse(r) * prop.transform().localRotation()));
  EXPECT_GT(z, -5.01f);
  EXPECT_LT(z, 5.01f);
  Frames(15);
  EXPECT_FALSE(s.IsActive());
  EXPECT_NEAR(std::abs(glm::dot(prop.transform().localRotation(), r)), 1, 1e-6f);
}

// The inner timeline is placed whole at 0.5 s, so its call at 0.25 s lands at 0.75 s, frame 45.
// Its length of 0.5 s brings the outer one to 1 s.
TEST_F(SequenceTest, SequencesNest) {
  GameObject& a = Make("A");
  Sequence inner = Tweens::CreateSequence();
  inner.AppendInterval(0.25f).AppendCallback(Note("inner")).Append(Tweens::MoveX(a.transform(), 1, 0.25f));
  Sequence outer = Tweens::CreateSequence();
  outer.AppendInterval(0.5f).Append(inner).AppendCallback(Note("outer"));
  EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
  Seconds(1);
  EXPECT_EQ(events, (std::vector<std::string>{"45 inner", "60 outer"}));
  EXPECT_EQ(a.transform().position().x, 1);
}

TEST_F(SequenceTest, ARunningSequenceTakesNoMoreTweens) {
  GameObject& a = Make("A");
  Sequence s = Tweens::CreateSequence();
  s.AppendInterval(1);
  // After one frame the sequence has begun, so the append below is refused. The late tween keeps
  // its own clock, and 15 of its 30 frames take it to 0.5.
  Frames(1);
  Tween late = Tweens::MoveX(a.transform(), 1, 0.5f).SetEase(Ease::Linear);
  s.Append(late);
  EXPECT_TRUE(Log::Contains("A sequence takes only fresh tweens"));
  Seconds(0.25);
  EXPECT_NEAR(a.transform().position().x, 0.5f, 1e-4f) << "the refused tween runs on its own";
  EXPECT_NEAR(s.Duration(), 1, 1e-6f);
}

}  // namespace
}  // namespace grocer
