// Floor signs and world labels are part of the store: drawn with its depth, so a shopper standing
// on a sign or in front of a label hides the part of it behind them, while the sign still covers
// the floor it lies on and the label still covers a shopper behind it.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/render/screenshot.h"
#include "platform/render_hooks.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// A camera looking down at 50 degrees at a white floor; a red sign 2 x 2 units lies flat on it
// around the origin, and a blue shopper one unit tall stands on the sign's middle.
constexpr const char* kSignAndShopper = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -5], "rotation": [45, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": "#000000"}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [20, 1, 20], "material": "#FFFFFF"}]},
  {"name": "Label", "position": [0, 0.02, 0], "rotation": [90, 0, 0], "children": [
    {"name": "Sign", "scale": 0.01, "components": [
      {"type": "Canvas", "renderMode": "WorldSpace", "faceCamera": false},
      {"type": "RectTransform", "sizeDelta": [200, 200]}],
     "children": [{"name": "Back", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                                   {"type": "Image", "color": "#FF0000"}]}]}]},
  {"name": "Shopper", "position": [0, 0.5, 0],
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.4, 1, 0.4], "material": "#2040FF"}]}
]})";

// The same camera; a red caption 2 x 1 units faces it one unit above the floor; a blue shopper
// two units tall stands a unit in front of its left half, a green one a unit and a half behind
// its right half.
constexpr const char* kCaptionAndShoppers = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -5], "rotation": [45, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": "#000000"}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [20, 1, 20], "material": "#FFFFFF"}]},
  {"name": "Caption", "position": [0, 1, 0], "scale": 0.01, "components": [
    {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "RectTransform", "sizeDelta": [200, 100]}],
   "children": [{"name": "Back", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                                                 {"type": "Image", "color": "#FF0000"}]}]},
  {"name": "InFront", "position": [-0.5, 1, -1],
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.4, 2, 0.4], "material": "#2040FF"}]},
  {"name": "Behind", "position": [0.5, 0.8, 1.5],
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [0.4, 1.6, 0.4], "material": "#20C040"}]}
]})";

class FloorSignDepth : public testing::EngineTest {
 protected:
  static constexpr int kWidth = 160, kHeight = 160;
  // The pixel (rows from the top) where a world point lands.
  static glm::ivec2 PixelOf(glm::vec3 world) {
    glm::vec4 clip = RenderHooks::ViewProjection()(kWidth, kHeight) * glm::vec4(world, 1);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x + 1) * 0.5f * kWidth), static_cast<int>((1 - ndc.y) * 0.5f * kHeight)};
  }
  static glm::ivec3 Colour(const std::vector<unsigned char>& rgba, glm::ivec2 at) {
    const unsigned char* p = &rgba[(static_cast<size_t>(at.y) * kWidth + static_cast<size_t>(at.x)) * 4];
    return {p[0], p[1], p[2]};
  }
};

TEST_F(FloorSignDepth, AShopperInFrontOfASignHidesItAndTheSignCoversTheFloor) {
  Input::SetScreenSize(kWidth, kHeight);
  Load(kSignAndShopper);
  Step();
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(RenderToPixels(kWidth, kHeight, rgba)) << LastScreenshotError();
  // The shopper's chest is drawn where the sign's far half lies behind it on the screen.
  glm::ivec3 chest = Colour(rgba, PixelOf({0, 0.8f, 0}));
  EXPECT_GT(chest.z, 150) << "the shopper, blue";
  EXPECT_LT(chest.x, 120) << "not the red sign behind it";
  // The sign's near corner, with nobody in front of it, is red over the white floor.
  glm::ivec3 corner = Colour(rgba, PixelOf({0.8f, 0.02f, -0.8f}));
  EXPECT_GT(corner.x, 150);
  EXPECT_LT(corner.y, 100) << "the sign, not the floor";
}

TEST_F(FloorSignDepth, AShopperInFrontOfACaptionHidesItAndOneBehindItIsHidden) {
  Input::SetScreenSize(kWidth, kHeight);
  Load(kCaptionAndShoppers);
  Step();
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(RenderToPixels(kWidth, kHeight, rgba)) << LastScreenshotError();
  glm::ivec3 front = Colour(rgba, PixelOf({-0.5f, 1.8f, -1.2f}));
  EXPECT_GT(front.z, 150) << "the shopper in front, blue";
  EXPECT_LT(front.x, 120) << "not the red caption behind them";
  glm::ivec3 behind = Colour(rgba, PixelOf({0.5f, 0.4f, 1.3f}));
  EXPECT_GT(behind.x, 150) << "the caption, red";
  EXPECT_LT(behind.y, 100) << "over the green shopper behind it";
}

}  // namespace
}  // namespace grocer
