/*
 * Checks where moves, jumps, rotations, shakes and paths leave a transform, partway and at the
 * end. Tests build an object at a known pose, start a tween, step a whole number of frames and
 * compare the pose with a value worked out by hand. Where a midway value is compared, linear
 * easing keeps it simple: half the time is half the way. Loops over cases reset the engine before
 * making the next object.
 */
#include "platform/transform_tweens.h"

#include <gtest/gtest.h>

#include <string>

#include "tween_fixture.h"

namespace grocer {
namespace {

class TransformTweenTest : public TweenTest {};

// ---------------------------------------------------------------------------------------------
// Moves, jumps, rotations, shakes, paths

TEST_F(TransformTweenTest, AnAxisTweenLeavesTheOtherAxesToOthers) {
  GameObject& arrow = Make("Arrow", {1, 2, 3});
  Tweens::MoveY(arrow.transform(), 0.25f, 0.5f).SetRelative().SetEase(Ease::Linear);
  Tweens::MoveX(arrow.transform(), 4, 0.5f).SetEase(Ease::Linear);
  Seconds(0.25);
  // Halfway through both tweens x is midway from 1 to 4 and y midway from 2 to 2.25. A tween
  // writing a whole position would undo the other's axis.
  ExpectNear(arrow.transform().position(), {2.5f, 2.125f, 3});
  Seconds(0.25);
  ExpectNear(arrow.transform().position(), {4, 2.25f, 3});
}

// The height within a hop is a parabola, 4 * power * u * (1 - u), with u the progress of that hop.
// One jump at 0.25 gives 4 * 2 * 0.25 * 0.75 = 1.5. With two jumps the same moment is halfway
// through the first hop, so the height is the full 2.
TEST_F(TransformTweenTest, AJumpArcsToItsPowerHalfwayAndLandsOnTheEnd) {
  struct Case {
    int jumps;
    double at;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {1, 0.25, {2.5f, 1.5f, 0}}, {1, 0.5, {5, 2, 0}}, {1, 1, {10, 0, 0}},
      {2, 0.25, {2.5f, 2, 0}},    {2, 0.5, {5, 0, 0}}, {2, 0.75, {7.5f, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.jumps) + " jumps at " + std::to_string(c.at));
    Engine::Instance().Reset();
    GameObject& crate = Make("Crate");
    Tweens::Jump(crate.transform(), {10, 0, 0}, 2, c.jumps, 1).SetEase(Ease::Linear);
    Seconds(c.at);
    ExpectNear(crate.transform().position(), c.expected);
  }
}

TEST_F(TransformTweenTest, ALocalJumpLandsInItsParentsSpace) {
  GameObject& anchor = Make("Anchor", {5, 1, 0});
  GameObject& crate = Make("Crate", {0, 0, 0});
  crate.transform().SetParent(&anchor.transform());
  Tween jump = Tweens::LocalJump(crate.transform(), {0, 0.4f, 0}, 1, 1, 0.5f);
  Tweens::LocalRotate(crate.transform(), glm::vec3(0), 0.5f);
  Seconds(0.5);
  EXPECT_FALSE(jump.IsActive());
  ExpectNear(crate.transform().localPosition(), {0, 0.4f, 0});
  ExpectNear(crate.transform().position(), {5, 1.4f, 0});
}

TEST_F(TransformTweenTest, RotationsTurnTheShortWayOrAddUpWhenRelative) {
  GameObject& flap = Make("Flap");
  GameObject& reward = Make("Reward");
  Tweens::LocalRotate(flap.transform(), glm::vec3(0, 90, 0), 1).SetEase(Ease::Linear);
  // A full turn ends in the orientation it began with, so it has to be taken as an added amount to
  // show any motion. Incremental rounds go on from the last one: 1.25 s gives 450 degrees, which
  // points the same way as 90.
  Tweens::LocalRotate(reward.transform(), glm::vec3(0, 360, 0), 1)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  auto yaw = [](const Transform& t) { return t.localRotation() * glm::vec3(0, 0, 1); };
  Seconds(0.5);
  ExpectNear(yaw(flap.transform()), {std::sin(glm::radians(45.0f)), 0, std::cos(glm::radians(45.0f))});
  ExpectNear(yaw(reward.transform()), {0, 0, -1});  // half a turn
  Seconds(0.25);
  ExpectNear(yaw(reward.transform()), {-1, 0, 0});
  Seconds(0.5);
  ExpectNear(yaw(flap.transform()), {1, 0, 0});
  // A turn and a quarter, still spinning.
  ExpectNear(yaw(reward.transform()), {1, 0, 0});
}

TEST_F(TransformTweenTest, RelativeWorldRotationTurnsAboutTheWorldAxis) {
  GameObject& gear = Make("Gear");
  gear.transform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
  Tweens::Rotate(gear.transform(), glm::vec3(0, 0, 180), 0.2f).SetRelative();
  Seconds(0.2);
  // The new turn stands on the left, which applies it about the world's z axis. On the right it
  // would turn about the gear's own axis, already tilted by 30 degrees.
  glm::quat expected = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)) *
                       glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(gear.transform().rotation(), expected)), 1, 1e-5f);
}

TEST_F(TransformTweenTest, ShakesMoveAboutAndEndWhereTheyStarted) {
  struct Case {
    const char* name;
    bool rotation;
    bool fadeOut;
  };
  const Case cases[] = {{"position fading", false, true},
                        {"position steady", false, false},
                        {"rotation fading", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Instance().Reset();
    GameObject& terminal = Make("Terminal", {1, 2, 3});
    const glm::quat startRotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
    terminal.transform().SetLocalRotation(startRotation);
    Tween shake = c.rotation ? Tweens::ShakeRotation(terminal.transform(), 1, glm::vec3(0, 0, 25), 10, 45, c.fadeOut)
                             : Tweens::ShakePosition(terminal.transform(), 1, 0.5f, 10, 90, c.fadeOut);
    shake.SetEase(Ease::Linear);
    float early = 0, late = 0;
    for (int frame = 1; frame <= 60; ++frame) {
      Frames(1);
      float away = c.rotation ? glm::degrees(glm::angle(glm::inverse(startRotation) * terminal.transform().localRotation()))
                              : glm::distance(terminal.transform().position(), glm::vec3(1, 2, 3));
      // Peaks come from the first and last quarter of the 60 frames. Frame 60 is left out, as the
      // shake is back at its start there.
      if (frame <= 15) early = std::max(early, away);
      if (frame > 45 && frame < 60) late = std::max(late, away);
    }
    EXPECT_GT(early, c.rotation ? 5.0f : 0.1f) << "it shakes";
    EXPECT_LE(early, c.rotation ? 25.01f : 0.501f) << "within its strength";
    if (c.fadeOut) {
      EXPECT_LT(late, early * 0.5f) << "fading out";
    }
    ExpectNear(terminal.transform().position(), {1, 2, 3}, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(terminal.transform().localRotation(), startRotation)), 1, 1e-6f);
    EXPECT_FALSE(shake.IsActive());
  }
}

TEST_F(TransformTweenTest, APathRunsThroughItsPointsAtAnEvenSpeed) {
  GameObject& prop = Make("Prop");
  // The object's own position is the first point, so the legs are 3 and 4 long. Giving both legs
  // the same time would put it at the corner, (3, 0, 0), at half time.
  Tweens::Path(prop.transform(), {{3, 0, 0}, {3, 4, 0}}, 1).SetEase(Ease::Linear);
  Seconds(0.5);
  ExpectNear(prop.transform().position(), {3, 0.5f, 0});  // 3.5 of 7 units
  Seconds(0.5);
  ExpectNear(prop.transform().position(), {3, 4, 0});

  GameObject& smooth = Make("Smooth", {0, 0, 0});
  const glm::vec3 middle(1, -0.1f, -0.3f), end(2, 0, 0);
  Tweens::Path(smooth.transform(), {middle, end}, 0.3f, PathType::CatmullRom).SetEase(Ease::Linear);
  float closest = 1e9f;
  for (int i = 0; i < 18; ++i) {
    Frames(1);
    closest = std::min(closest, glm::distance(smooth.transform().position(), middle));
  }
  // The curve is about 2.1 units long and takes 18 frames, near 0.12 a frame, so some sample falls
  // within about half a step of a point on it.
  EXPECT_LT(closest, 0.06f) << "the curve passes through its way-point";
  ExpectNear(smooth.transform().position(), end);
}

}  // namespace
}  // namespace grocer
