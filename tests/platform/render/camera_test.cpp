// Camera projection: points project where a phone screen would show them, viewport corners are
// the frustum's corners, and a tap's ray goes back through the point that was tapped.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/input.h"
#include "platform/render_hooks.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// The screen size is fixed at 540 x 960 before each test, so pixel results can be worked out by
// hand: the centre is (270, 480) and the aspect is 0.5625. MakeCamera tags its camera as the main
// one, which the projection hook and Camera::main tests depend on.
class CameraProjection : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreenSize(540, 960);
  }
  Camera& MakeCamera(glm::vec3 position, glm::vec3 euler, float fov = 60) {
    GameObject& o = scene().CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    Camera& c = o.AddComponent<Camera>();
    c.fieldOfView = fov;
    return c;
  }
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraProjection, APointStraightAheadProjectsToTheScreenCentreAtItsDistance) {
  Camera& camera = MakeCamera({3, 5, -2}, {30, 45, 0});
  // A point on the view axis lands in the centre whatever the camera's position and rotation, and
  // its z is the distance along that axis, here 12.
  glm::vec3 ahead = camera.transform().position() + camera.transform().forward() * 12.0f;
  ExpectNear(camera.WorldToScreenPoint(ahead), {270, 480, 12}, 1e-3f, "screen");
  ExpectNear(camera.WorldToViewportPoint(ahead), {0.5f, 0.5f, 12}, 1e-5f, "viewport");
}

TEST_F(CameraProjection, TheFrustumCornersAreTheViewportCorners) {
  Camera& camera = MakeCamera({3, 5, -2}, {30, 45, 0}, 50);
  const float aspect = 540.0f / 960.0f;
  struct Case {
    // Viewport coordinates run from 0 to 1, so a share s across the view maps to 0.5 + s / 2: 0.5
    // to the right gives 0.75.
    float right, up;     // -1..1 across the view
    glm::vec2 viewport;
  } cases[] = {{-1, -1, {0, 0}}, {1, -1, {1, 0}}, {1, 1, {1, 1}}, {-1, 1, {0, 1}}, {0, 1, {0.5f, 1}}, {0.5f, 0, {0.75f, 0.5f}}};
  for (float distance : {0.5f, 7.0f, 80.0f})
    for (const Case& c : cases) {
      // The field of view is the full vertical angle, hence the half. At distance 7 the half
      // height is 7 * tan(25°), about 3.26, and the half width is that times the aspect, about
      // 1.84.
      float halfHeight = distance * std::tan(glm::radians(50.0f) / 2);
      glm::vec3 local(c.right * halfHeight * aspect, c.up * halfHeight, distance);
      glm::vec3 world = camera.transform().TransformPoint(local);
      // The tolerance grows with distance because the depth is compared too, and float error grows
      // with its size: 1e-4 up close, 0.008 at 80.
      ExpectNear(camera.WorldToViewportPoint(world), {c.viewport, distance}, 1e-4f * std::max(1.0f, distance),
                 "corner (" + std::to_string(c.right) + ", " + std::to_string(c.up) + ") at " + std::to_string(distance));
    }
}

TEST_F(CameraProjection, PointsBehindTheCameraHaveANegativeDepth) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_LT(camera.WorldToViewportPoint({0, 0, -5}).z, 0);
  EXPECT_GT(camera.WorldToViewportPoint({1, 0, 5}).x, 0.5f) << "+X is to the right of a camera looking along +Z";
  EXPECT_GT(camera.WorldToViewportPoint({0, 1, 5}).y, 0.5f);
}

TEST_F(CameraProjection, ScreenPointToRayGoesBackThroughTheProjectedPoint) {
  Camera& camera = MakeCamera({-4, 9, -7}, {55, 20, 0}, 40);
  for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(2, 0.5f, 3), glm::vec3(-6, 0, 1), glm::vec3(-4, 1, 2)}) {
    glm::vec3 screen = camera.WorldToScreenPoint(world);
    // Going back through the screen makes sense just for points in front of the camera, so the
    // test stops here if a sample is behind it.
    ASSERT_GT(screen.z, 0);
    Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    glm::vec3 toPoint = world - ray.origin;
    // With a direction of unit length this is the distance along the ray to the spot nearest the
    // point; what is left after subtracting it is how far the ray misses.
    float along = glm::dot(toPoint, ray.direction);
    EXPECT_GT(along, 0);
    EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-3f) << "the ray misses the point it came from";
    // The z from WorldToScreenPoint is passed back as the depth, which makes the two calls
    // inverses of each other.
    ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f, "screen to world");
  }
}

TEST_F(CameraProjection, TheUiProjectionHookUsesTheMainCamera) {
  Camera& camera = MakeCamera({1, 2, 3}, {10, -30, 0});
  glm::vec3 world = camera.transform().TransformPoint({1, -0.5f, 6});
  // The size passed here has the same aspect as the input screen size; with another shape the x
  // values would differ. Dividing by w gives -1..1, and * 0.5 + 0.5 turns that into the viewport's
  // 0..1.
  glm::vec4 clip = RenderHooks::ViewProjection()(540, 960) * glm::vec4(world, 1);
  glm::vec3 viewport = camera.WorldToViewportPoint(world);
  EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-5f);
  EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-5f);
}

TEST_F(CameraProjection, TheMainCameraIsTheTaggedOneElseTheFirst) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject& first = scene().CreateObject("Minimap");
  Camera& firstCamera = first.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &firstCamera);
  // The tagged camera is added second, so it wins by its tag and not by its order.
  Camera& tagged = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), &tagged);
  // An inactive camera is passed over even when tagged, so the untagged one takes its place again.
  tagged.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &firstCamera);
}

}  // namespace
}  // namespace grocer
