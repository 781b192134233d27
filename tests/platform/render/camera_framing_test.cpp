// A virtual camera keeps the width of its view within bounds on every shape of screen: the store's
// camera shows as much of the store's width on a tall phone as on the phone it was framed for,
// and a close-up stops short of the sky beside its set on a wide screen.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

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

}  // namespace
}  // namespace grocer
