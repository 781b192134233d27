// A virtual camera keeps the width of its view within bounds on every shape of screen: the store's
// camera shows as much of the store's width on a tall phone as on the phone it was framed for,
// and a close-up stops short of the sky beside its set on a wide screen. A camera kept over a
// floor stops at its walls instead of showing the pavement beyond them.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/view_bounds.h"
#include "platform/render/virtual_camera.h"

namespace grocer {
namespace {

float Horizontal(float vertical, float aspect) {
  return glm::degrees(2 * std::atan(std::tan(glm::radians(vertical) / 2) * aspect));
}

struct FramingCase {
  const char* name;
  float minH, maxH, aspect;
  float horizontal;  // the view's width the camera ends with; < 0: the vertical field stays 52
};

TEST(CameraFraming, TheViewsWidthStaysWithinItsBoundsOnEveryScreen) {
  const FramingCase cases[] = {
      {"the phone it was framed for", 30.6f, 0, 540.0f / 960, -1},
      {"a taller phone widens the view", 30.6f, 0, 1170.0f / 2532, 30.6f},
      {"a landscape screen keeps the store's camera", 30.6f, 0, 1280.0f / 720, -1},
      {"a close-up on a landscape screen narrows", 0, 64, 1280.0f / 720, 64},
      {"a close-up on a tablet narrows a little", 0, 64, 2048.0f / 1536, 64},
      {"a close-up in portrait is left alone", 0, 64, 540.0f / 960, -1},
  };
  for (const FramingCase& c : cases) {
    VirtualCamera camera;
    camera.minHorizontalFov = c.minH;
    camera.maxHorizontalFov = c.maxH;
    const float vertical = camera.FitToAspect(52, c.aspect);
    if (c.horizontal < 0) EXPECT_FLOAT_EQ(vertical, 52) << c.name;
    else EXPECT_NEAR(Horizontal(vertical, c.aspect), c.horizontal, 0.01f) << c.name;
  }
}

// The store's camera: 14.5 up and 9.8 behind what it follows, looking down at 56 degrees.
CameraPose StoreCamera(glm::vec3 follow) {
  return {follow + glm::vec3(0, 14.5f, -9.8f), glm::angleAxis(glm::radians(56.0f), glm::vec3(1, 0, 0)), 52};
}

// Where a world point lands on a screen of `aspect`: -1 .. 1 across and up; a point behind the
// camera, far below the screen.
glm::vec2 OnScreen(const CameraPose& pose, float aspect, glm::vec3 world) {
  const glm::vec3 local = glm::inverse(pose.rotation) * (world - pose.position);
  const float t = std::tan(glm::radians(pose.fieldOfView) / 2);
  if (local.z <= 0) return {0, -1e6f};
  return {local.x / (local.z * t * aspect), local.y / (local.z * t)};
}

TEST(CameraFraming, ATallPhoneMovesTheStoresCameraBackToShowTheStoresWidth) {
  VirtualCamera camera;
  camera.minViewWidth = 13.5f;
  for (float aspect : {540.0f / 960, 1170.0f / 2532}) {
    CameraPose pose = camera.WidenToView(StoreCamera({0, 0, 0}), {0, 0, 0}, aspect);
    EXPECT_NEAR(OnScreen(pose, aspect, {6.75f, 0, 0}).x, 1, 1e-3f) << aspect;
    EXPECT_FLOAT_EQ(pose.fieldOfView, 52) << "the same angle, farther away";
  }
  const CameraPose wide = camera.WidenToView(StoreCamera({0, 0, 0}), {0, 0, 0}, 1280.0f / 720);
  EXPECT_EQ(wide.position, StoreCamera({0, 0, 0}).position) << "a landscape screen shows more already";
}

struct FloorCase {
  const char* name;
  glm::vec3 player;
  FloorRect floor;
  float aspect;
  // Where the floor's left, right and front edges land on the screen after (-1 .. 1; NAN:
  // anywhere off the screen); a left edge inside it is as far in as the right one.
  float left, right, front;
};

TEST(CameraFraming, AViewKeptOverAFloorStopsAtItsWalls) {
  const float phone = 540.0f / 960, wide = 1280.0f / 720;
  const FloorCase cases[] = {
      {"in the middle of a large floor the camera follows", {0, 0, 0}, {{-40, -40}, {40, 40}}, phone, NAN, NAN, NAN},
      {"by the left wall the wall stands at the screen's left edge",
       {-18, 0, 0},
       {{-20, -40}, {40, 40}},
       phone,
       -1,
       NAN,
       NAN},
      {"by the right wall, at the right edge", {18, 0, 0}, {{-40, -40}, {20, 40}}, phone, NAN, 1, NAN},
      {"a floor narrower than the view is in the middle", {3, 0, 0}, {{-4, -40}, {4, 40}}, wide, 0, 0, NAN},
      {"by the front wall it stands low on the screen, above the HUD's buttons",
       {0, 0, -19},
       {{-40, -20}, {40, 40}},
       phone,
       NAN,
       NAN,
       kViewNearLine},
      {"a floor shallower than the view keeps its front low on the screen",
       {0, 0, 4},
       {{-40, -3}, {40, 3}},
       wide,
       NAN,
       NAN,
       kViewNearLine},
  };
  for (const FloorCase& c : cases) {
    const CameraPose follow = StoreCamera(c.player);
    CameraPose pose = follow;
    pose.position = KeepViewOver(follow, c.aspect, c.floor, c.player);
    EXPECT_EQ(pose.position.y, follow.position.y) << c.name;
    const glm::vec2 left = OnScreen(pose, c.aspect, {c.floor.min.x, 0, c.player.z});
    const glm::vec2 right = OnScreen(pose, c.aspect, {c.floor.max.x, 0, c.player.z});
    const glm::vec2 front = OnScreen(pose, c.aspect, {pose.position.x, 0, c.floor.min.y});
    if (std::isnan(c.left)) EXPECT_LE(left.x, -1 + 1e-3f) << c.name;
    else if (c.left == 0) EXPECT_NEAR(left.x, -right.x, 1e-3f) << c.name << ": the same space on both sides";
    else EXPECT_NEAR(left.x, c.left, 1e-3f) << c.name;
    if (std::isnan(c.right)) EXPECT_GE(right.x, 1 - 1e-3f) << c.name;
    else if (c.right != 0) EXPECT_NEAR(right.x, c.right, 1e-3f) << c.name;
    if (std::isnan(c.front)) EXPECT_LE(front.y, kViewNearLine + 1e-3f) << c.name;
    else EXPECT_NEAR(front.y, c.front, 1e-3f) << c.name;
    if (std::isnan(c.left) && std::isnan(c.right) && std::isnan(c.front))
      EXPECT_EQ(pose.position, follow.position) << c.name;
  }
  const CameraPose level{{0, 2, 0}, glm::quat(1, 0, 0, 0), 52};
  EXPECT_EQ(KeepViewOver(level, phone, {{-1, -1}, {1, 1}}, {5, 0, 5}), level.position)
      << "a camera looking along the floor is left where it is";
}

}  // namespace
}  // namespace grocer
