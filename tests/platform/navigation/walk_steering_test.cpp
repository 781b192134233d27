// The joystick mapping of scripted walks: pushing up walks away from the camera, whichever way
// the camera is turned, and the steering inverts it exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/walk_steering.h"

namespace grocer {
namespace {

TEST(WalkSteering, StickAndWorldDirectionsMatchForEveryViewYaw) {
  struct Case {
    float yaw;
    glm::vec2 stick;
    glm::vec3 world;
  };
  const Case cases[] = {
      {0, {0, 1}, {0, 0, 1}},     // up: along the camera's view, +z
      {0, {1, 0}, {1, 0, 0}},     // right: +x
      {90, {0, 1}, {1, 0, 0}},    // camera looking along +x
      {90, {1, 0}, {0, 0, -1}},
      {180, {0, 1}, {0, 0, -1}},
      {-90, {0, 1}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    glm::vec3 w = WorldDirectionFromStick(c.stick, c.yaw);
    EXPECT_NEAR(w.x, c.world.x, 1e-5f);
    EXPECT_NEAR(w.z, c.world.z, 1e-5f);
    glm::vec2 s = StickFromWorldDirection(c.world, c.yaw);
    EXPECT_NEAR(s.x, c.stick.x, 1e-5f);
    EXPECT_NEAR(s.y, c.stick.y, 1e-5f);
  }
  // Any direction survives the round trip at any yaw.
  for (float yaw = -170; yaw < 180; yaw += 37)
    for (float a = 0; a < 6.28f; a += 0.7f) {
      glm::vec3 d(std::cos(a), 0, std::sin(a));
      glm::vec3 back = WorldDirectionFromStick(StickFromWorldDirection(d, yaw), yaw);
      EXPECT_NEAR(back.x, d.x, 1e-5f);
      EXPECT_NEAR(back.z, d.z, 1e-5f);
    }
}

}  // namespace
}  // namespace grocer
