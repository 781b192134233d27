// Walking with the stick: camera-relative direction, full speed at any deflection, the speed
// upgrade, the skateboard, switching movement off.
#include "player/player_movement.h"

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/input.h"
#include "platform/ui/joystick.h"
#include "support/case_names.h"
#include "support/store_fixture.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {
namespace {

// Checks walking on two levels: the direction, speed and yaw functions with plain numbers, and
// PlayerMovement in a loaded store stepped frame by frame. A store case calls LoadStore first,
// because movement() and where() look the player up at every call, then sets a stick override or
// drags a Joystick, steps, and reads the position and the animator's parameters. An override stays
// in force until it is cleared, so it keeps pushing across steps and while movement is switched
// off.
struct DirectionCase {
  glm::vec2 stick;
  float yaw;
  glm::vec3 expected;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const DirectionCase& c, std::ostream* os) {
  *os << "stick (" << c.stick.x << ", " << c.stick.y << "), camera yaw " << c.yaw;
}

class StickDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(StickDirection, IsTurnedByTheCameraAndHasLengthOne) {
  glm::vec3 d = CameraRelativeDirection(GetParam().stick, GetParam().yaw);
  EXPECT_NEAR(d.x, GetParam().expected.x, 1e-5f);
  EXPECT_NEAR(d.y, 0, 1e-6f);
  EXPECT_NEAR(d.z, GetParam().expected.z, 1e-5f);
}

// Stick up is +z at yaw 0, and a yaw of 90 turns it to +x. Any deflection that counts is stretched
// to length one: (0, 0.01) gives (0, 0, 1), and (1, 1) is divided by 1.414 to give 0.7071 on each
// axis. A stick at rest gives zero instead of a division by zero length.
INSTANTIATE_TEST_SUITE_P(Table, StickDirection,
                         ::testing::Values(DirectionCase{{0, 1}, 0, {0, 0, 1}}, DirectionCase{{0, 0.01f}, 0, {0, 0, 1}},
                                           DirectionCase{{1, 0}, 0, {1, 0, 0}}, DirectionCase{{0, 1}, 90, {1, 0, 0}},
                                           DirectionCase{{0, 1}, 180, {0, 0, -1}},
                                           DirectionCase{{1, 1}, 0, {0.70710678f, 0, 0.70710678f}},
                                           DirectionCase{{0, 0}, 45, {0, 0, 0}},
                                           DirectionCase{{1e-6f, 0}, 0, {0, 0, 0}}),  // below the dead zone
                         [](const ::testing::TestParamInfo<DirectionCase>& info) {
                           const DirectionCase& c = info.param;
                           // Test names may hold only letters and digits, so the numbers are
                           // spelled by NumberName. The yaw has to be part of the name, since the
                           // stick (0, 1) occurs with three yaws and names must be unique.
                           return "Stick" + testing::NumberName(c.stick.x) + "And" + testing::NumberName(c.stick.y) +
                                  "CameraYaw" + testing::NumberName(c.yaw);
                         });

TEST(Walking, SkatingIsOnePointEightTimesAsFast) {
  EXPECT_FLOAT_EQ(MoveSpeed(5, false), 5);
  EXPECT_FLOAT_EQ(MoveSpeed(5, true), 9);
  // The height is ignored: (1, -1, 0) points along +x on the ground, which is yaw 90.
  EXPECT_NEAR(YawOf({1, -1, 0}), 90, 1e-4f);
  EXPECT_NEAR(YawOf({0, -1, 1}), 0, 1e-4f);
}

class Movement : public testing::StoreTest {
 protected:
  PlayerMovement& movement() { return *Obj("Player").GetComponent<PlayerMovement>(); }
  glm::vec3 where() { return Obj("Player").transform().position(); }
};

TEST_F(Movement, ATinyDeflectionWalksAtFullSpeedAndFacesTheWay) {
  LoadStore({.speed = 6});
  Input::SetStickOverride({0.05f, 0});
  StepSeconds(1);
  // 6 units a second for one second. If the speed followed the deflection, 0.05 would give only
  // 0.3. The tolerance is about one and a half frames of walking at 60 frames a second.
  EXPECT_NEAR(where().x, 6, 0.15f);
  EXPECT_NEAR(where().z, 0, 1e-4f);
  EXPECT_NEAR(where().y, 0, 1e-4f) << "the floor holds the player";
  EXPECT_NEAR(Obj("Player").transform().forward().x, 1, 1e-4f);
  EXPECT_TRUE(animator().GetBool("running"));
  Input::ClearStickOverride();
  Step(2);
  EXPECT_FALSE(animator().GetBool("running"));
}

TEST_F(Movement, UpWalksAlongTheCamerasView) {
  LoadStore({.speed = 4});
  GameObject& camera = scene().CreateObject("Camera");
  // The pitch must not slow the walk. 4 units a second for half a second is 2 units; following the
  // tilted view would leave about 2 * cos 50 = 1.3.
  camera.transform().SetEulerAngles({50, 90, 0});  // looking down, turned to +x
  movement().cameraTransform = &camera.transform();
  Input::SetStickOverride({0, 1});
  StepSeconds(0.5);
  EXPECT_NEAR(where().x, 2, 0.1f);
  EXPECT_NEAR(where().z, 0, 1e-3f);
}

TEST_F(Movement, ABoughtSpeedLevelCountsFromTheNextFrame) {
  LoadStore();
  SpeedUpgrade& speed = *UpgradeManager::Instance()->GetUpgrade<SpeedUpgrade>();
  speed.endValue = 14;  // 4 + 1 level of 10 per 10 levels
  speed.Increase();
  // No frame is stepped before the check, so the new speed must be in the field as soon as the
  // event has been invoked.
  speed.OnUpgrade.Invoke();
  EXPECT_FLOAT_EQ(movement().movementSpeed, 5);
}

TEST_F(Movement, SkateSavesItsKeyShowsTheBoardAndWeighsItsLayer) {
  LoadStore();
  GameObject& board = scene().CreateObject("Board");
  // Hidden beforehand, so that SetSkate(true) has to show it for the check to pass.
  board.SetActive(false);
  movement().skate = &board;
  movement().SetSkate(true);
  EXPECT_EQ(PlayerPrefs::GetInt("Skate"), 1);
  EXPECT_TRUE(board.activeSelf());
  EXPECT_FLOAT_EQ(animator().GetLayerWeight(PlayerMovement::kSkateLayer), 1);
  movement().SetSkate(false);
  // The default of -1 tells a saved 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("Skate", -1), 0);
  EXPECT_FALSE(board.activeSelf());
  EXPECT_FLOAT_EQ(animator().GetLayerWeight(PlayerMovement::kSkateLayer), 0);
}

TEST_F(Movement, TheSkateParameterIsOnlyRefreshedWhenARunStarts) {
  LoadStore({.speed = 4});
  bool skating = false;
  // The lambda reads the local by reference, so changing skating below switches the boost in the
  // middle of a run.
  movement().skateBoost = [&] { return skating; };
  Input::SetStickOverride({1, 0});
  Step(2);
  skating = true;
  Step(30);
  EXPECT_FALSE(animator().GetBool("skate")) << "the boost started mid-run";
  float x = where().x;
  Step(60);
  // 4 * 1.8 = 7.2 units over 60 frames, which is one second; without the boost it would be 4.
  EXPECT_NEAR(where().x - x, 7.2f, 0.15f) << "but the speed is the skate speed at once";
  Input::ClearStickOverride();
  // One frame with the stick at rest ends the run, so the next push starts a new one and the
  // parameter is read afresh.
  Step();
  Input::SetStickOverride({1, 0});
  Step();
  EXPECT_TRUE(animator().GetBool("skate"));
}

TEST_F(Movement, SwitchedOffItStandsStill) {
  LoadStore();
  Input::SetStickOverride({0, 1});
  Step(10);
  movement().MovementActive(false);
  // Checked without a step in between: switching off must stop the running animation itself, not
  // leave it to the next frame.
  EXPECT_FALSE(animator().GetBool("running"));
  glm::vec3 at = where();
  Step(30);
  // The stick override still points up during these 30 frames, so the exact match shows that the
  // input is ignored. After switching on again the same override moves the player.
  EXPECT_EQ(where(), at);
  movement().MovementActive(true);
  Step(10);
  EXPECT_GT(where().z, at.z);
}

}  // namespace
}  // namespace grocer

namespace grocer {
namespace {

using MovementStick = testing::StoreTest;

TEST_F(MovementStick, SwitchedOffTheStickIsHiddenAndComesBackAtRest) {
  LoadStore();
  // Nothing here hands the stick to the movement, which has to find it by itself.
  Joystick& stick = scene().CreateObject("Stick").AddComponent<Joystick>();
  PlayerMovement& movement = *Obj("Player").GetComponent<PlayerMovement>();
  stick.BeginDrag({100, 100}, 1);
  stick.Drag({300, 100});
  // No override is set in this case, so the value can only come from the drag of 200 to the right.
  EXPECT_GT(movement.StickValue().x, 0.5f);
  movement.MovementActive(false);
  EXPECT_FALSE(stick.enabled());
  EXPECT_FALSE(stick.visible());
  movement.MovementActive(true);
  EXPECT_TRUE(stick.enabled());
  // The drag was never ended by the test, so switching off has to drop it; otherwise the player
  // would walk on at the old deflection once movement returns.
  EXPECT_FALSE(stick.dragging()) << "back at rest";
  EXPECT_EQ(movement.StickValue(), glm::vec2(0));
}

}  // namespace
}  // namespace grocer
