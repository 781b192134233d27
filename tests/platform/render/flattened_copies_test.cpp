// The browser build draws the store's mesh copies as one plain mesh in world space instead of
// instanced batches (SceneRenderer::SetFlattenCopies): the picture is the instanced one, with
// rotated, unevenly scaled and see-through copies among them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

constexpr const char* kMixedStore = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -6], "rotation": [30, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": "#000000"}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [20, 1, 20],
                                    "material": {"_Color": "#F3E6D8"}}]},
  {"name": "Crate", "position": [-1, 0.5, 0], "rotation": [0, 35, 0], "scale": [1, 2, 0.5],
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [1, 1, 1], "castShadow": true,
                   "material": {"_Color": "#FF8800"}}]},
  {"name": "Crate 2", "position": [1, 0.5, 0],
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [1, 1, 1], "material": {"_Color": "#FF8800"}}]},
  {"name": "Post", "position": [0, 0.5, 1], "rotation": [20, 10, 0],
   "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.5, 1, 0.5], "material": {"_Color": "#3366CC"}}]},
  {"name": "Glass", "position": [0, 0.7, -1.5],
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [2, 1.4, 0.1],
                   "material": {"_Color": "#88CCFF", "alpha": 0.4}}]}
]})";

class FlattenedCopies : public testing::EngineTest {
 protected:
  void TearDown() override {
    SceneRenderer::Instance().SetFlattenCopies(false);
    testing::EngineTest::TearDown();
  }
  std::vector<unsigned char> Picture(bool flatten) {
    SceneRenderer::Instance().SetFlattenCopies(flatten);
    std::vector<unsigned char> rgba;
    EXPECT_TRUE(RenderToPixels(96, 96, rgba)) << LastScreenshotError();
    return rgba;
  }
};

TEST_F(FlattenedCopies, DrawTheInstancedPicture) {
  Load(kMixedStore);
  Step();
  const std::vector<unsigned char> instanced = Picture(false), flattened = Picture(true);
  ASSERT_EQ(instanced.size(), flattened.size());
  ASSERT_FALSE(instanced.empty());
  int unlike = 0, lit = 0;
  for (size_t i = 0; i < instanced.size(); i += 4) {
    int diff = 0;
    for (size_t c = 0; c < 3; ++c) diff = std::max(diff, std::abs(instanced[i + c] - flattened[i + c]));
    if (diff > 3) ++unlike;
    if (instanced[i] + instanced[i + 1] + instanced[i + 2] > 30) ++lit;
  }
  EXPECT_GT(lit, 96 * 96 / 2) << "the store shows";
  EXPECT_LE(unlike, 96 * 96 / 500) << "pixels that differ by more than rounding";
}

}  // namespace
}  // namespace grocer
