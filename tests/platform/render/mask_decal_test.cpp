// Dirt decals on screen: the stain shows where its mask is unpainted and the floor shows through
// where the brush went, also for strokes painted after the stain was first drawn (only the rows
// changed since then go up to the GPU).
#include "platform/render/mask_decal.h"

#include <gtest/gtest.h>

#include "platform/paint/paintable_mask.h"
#include "platform/render/render_stats.h"
#include "platform/render/screenshot.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Looking straight down at a white floor with a dark stain 4 x 4 units across its middle.
constexpr const char* kStainedFloor = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 6, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": "#000000"}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [20, 1, 20], "material": "#FFFFFF"}]},
  {"name": "Stain", "components": [{"type": "PaintableMask", "resolution": 32, "size": [4, 4]},
                                   {"type": "MaskDecal", "material": "#101010"}]}
]})";

class MaskDecalTest : public testing::EngineTest {
 protected:
  int Brightness(const std::vector<unsigned char>& rgba, int x, int y) {
    const unsigned char* p = rgba.data() + (y * kSize + x) * 4;
    return p[0] + p[1] + p[2];
  }
  static constexpr int kSize = 32;
};

TEST_F(MaskDecalTest, PaintedCellsShowTheFloorAndLaterStrokesShowToo) {
  Load(kStainedFloor);
  Step();
  PaintableMask& mask = *Obj("Stain").GetComponent<PaintableMask>();
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(RenderToPixels(kSize, kSize, rgba)) << LastScreenshotError();
  EXPECT_EQ(LastFrameStats().decals, 1);
  // World x = -1 and +1 on the middle row: both inside the stain.
  const int left = 10, right = 21, row = 16;
  EXPECT_LT(Brightness(rgba, left, row), 200);
  EXPECT_LT(Brightness(rgba, right, row), 200);

  mask.mask().Stamp(0.25f, 0.5f, 0.15f, 0.15f);
  ASSERT_TRUE(RenderToPixels(kSize, kSize, rgba));
  EXPECT_GT(Brightness(rgba, left, row), 600) << "the left stroke cleaned its part";
  EXPECT_LT(Brightness(rgba, right, row), 200);

  mask.mask().Stamp(0.75f, 0.5f, 0.15f, 0.15f);
  ASSERT_TRUE(RenderToPixels(kSize, kSize, rgba));
  EXPECT_GT(Brightness(rgba, right, row), 600) << "a stroke after the first upload shows as well";

  mask.Clear();
  ASSERT_TRUE(RenderToPixels(kSize, kSize, rgba));
  EXPECT_LT(Brightness(rgba, left, row), 200) << "a cleared mask shows the whole stain again";
}

TEST_F(MaskDecalTest, AStainWithNoAlphaIsNotDrawn) {
  Load(kStainedFloor);
  Step();
  Color c = Obj("Stain").GetComponent<MaskDecal>()->material().color();
  c.a = 0;
  Obj("Stain").GetComponent<MaskDecal>()->material().SetColor(c);
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(RenderToPixels(kSize, kSize, rgba)) << LastScreenshotError();
  EXPECT_EQ(LastFrameStats().decals, 0);
  EXPECT_GT(Brightness(rgba, 16, 16), 600);
}

}  // namespace
}  // namespace grocer
