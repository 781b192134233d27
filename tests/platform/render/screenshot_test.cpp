// Offscreen rendering: a tiny store (a floor and a crate) comes out as a real picture, without a
// display, through the same path `--screenshot` and the `screenshot` script command use.
#include "platform/render/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/debug_lines.h"
#include "platform/render/render_stats.h"
#include "support/engine_fixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace grocer {
namespace {

// Three of the tests render this scene. The black clear colour means that any lit pixel comes from
// a mesh. The camera looks down 30 degrees from height 4, so its centre ray meets the crate's
// front face at z = -0.5 at a height of 4 - 5.5 * tan(30) = 0.82. That is inside the crate, which
// spans heights 0 to 1, and the centre pixel check depends on it.
constexpr const char* kFloorAndCrate = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 4, -6], "rotation": [30, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": "#000000"}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane", "size": [20, 1, 20],
                                    "material": {"_Color": "#F3E6D8"}}]},
  {"name": "Crate", "position": [0, 0.5, 0],
   "components": [{"type": "MeshRenderer", "mesh": "box", "size": [1, 1, 1], "castShadow": true,
                   "material": {"_Color": "#FF8800"}}]}
]})";

class Screenshot : public testing::EngineTest {};

TEST_F(Screenshot, ATinySceneRendersOffscreenToAPngThatIsNotJustTheClearColour) {
  Load(kFloorAndCrate);
  Step();
  std::string path = (std::filesystem::temp_directory_path() / "grocer_screenshot_test.png").string();
  // A picture left by an earlier run would read back just as well and hide a render that wrote
  // nothing.
  std::filesystem::remove(path);
  ASSERT_TRUE(RenderScreenshot(path, 64, 64)) << "no offscreen OpenGL (install libgl1-mesa-dri and libegl-mesa0): "
                                              << LastScreenshotError();

  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which is why the loop below steps by four
  // bytes. `channels` receives the file's own count and is not used for the stride.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr) << "the PNG does not read back";
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  int notBlack = 0, orange = 0;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = pixels + i * 4;
    if (p[0] + p[1] + p[2] > 30) ++notBlack;
    // The crate's #FF8800 is 255, 136, 0 before lighting, so the ranges leave room for shading.
    // The floor's #F3E6D8 has nearly as much blue as red, so it cannot have red above 150 and blue
    // below 90 when it is merely darkened.
    if (p[0] > 150 && p[1] > 40 && p[1] < 170 && p[2] < 90) ++orange;
  }
  // The counts are already taken, so the buffer can go before the checks; `w` and `h` stay valid.
  stbi_image_free(pixels);
  EXPECT_GT(notBlack, w * h / 2) << "the floor should fill most of the view";
  EXPECT_GT(orange, 20) << "the crate should show in its own colour";
  RenderStats stats = LastFrameStats();
  EXPECT_EQ(stats.instances, 2);
  // Both meshes are drawn, but only the crate sets castShadow.
  EXPECT_EQ(stats.shadows, 1);
}

TEST_F(Screenshot, TheCrateSitsInTheMiddleOfTheViewItIsProjectedTo) {
  Load(kFloorAndCrate);
  Step();
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(RenderToPixels(32, 32, rgba)) << LastScreenshotError();
  // The camera looks down at the crate: the centre pixel is crate, the top rows are floor or sky.
  const unsigned char* centre = rgba.data() + (16 * 32 + 16) * 4;
  // The centre is pixel 16 * 32 + 16 = 528, at byte 2112. High red rules out the black background
  // and low blue rules out the pale floor.
  EXPECT_GT(centre[0], 150);
  EXPECT_LT(centre[2], 90);
}

TEST_F(Screenshot, WithoutACameraOnlyTheBackgroundIsDrawnAndTheCallStillSucceeds) {
  std::vector<unsigned char> rgba;
  // Nothing was loaded, so there is no camera to draw from, and that must not count as a failure.
  ASSERT_TRUE(RenderToPixels(8, 8, rgba)) << LastScreenshotError();
  EXPECT_EQ(LastFrameStats().drawCalls, 0);
}

TEST_F(Screenshot, AFileThatCannotBeWrittenFailsWithAReason) {
  Load(kFloorAndCrate);
  EXPECT_FALSE(RenderScreenshot("/nonexistent-dir/shot.png", 16, 16));
  // The reason has to name the path, so a failure that has nothing to do with this file would not
  // pass.
  EXPECT_NE(LastScreenshotError().find("/nonexistent-dir/shot.png"), std::string::npos);
}

TEST_F(Screenshot, DebugLinesShowOnceWhileTheDeveloperViewIsOn) {
  Load(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "backgroundColor": "#000000"}]}]})");
  // Each call renders one whole frame, so the number of calls matters below: a frame uses up the
  // lines added for it.
  auto redPixels = [] {
    std::vector<unsigned char> rgba;
    EXPECT_TRUE(RenderToPixels(32, 32, rgba)) << LastScreenshotError();
    int red = 0;
    // The comparison adds 0 or 1 per pixel. Testing green as well keeps white or grey pixels from
    // counting as red.
    for (size_t i = 0; i < rgba.size(); i += 4) red += rgba[i] > 120 && rgba[i + 1] < 60;
    return red;
  };
  DebugLines::Add({-10, 0.1f, 5}, {10, 0.1f, 5}, Color(1, 0, 0));
  EXPECT_EQ(redPixels(), 0) << "ignored while the view is off";
  DebugLines::SetEnabled(true);
  DebugLines::Add({-10, 0.1f, 5}, {10, 0.1f, 5}, Color(1, 0, 0));
  EXPECT_GE(redPixels(), 20) << "a line across the whole view";
  // One line, not two: the line added while the view was off was dropped, not kept for later.
  EXPECT_EQ(LastFrameStats().lines, 1);
  EXPECT_EQ(redPixels(), 0) << "added lines last one frame";
  int calls = 0;
  // The callback holds `calls` by reference, so it has to be removed before this test returns.
  int source = DebugLines::AddSource([&calls] {
    ++calls;
    DebugLines::Add({0.1f, -10, 5}, {0.1f, 10, 5}, Color(1, 0, 0));
  });
  EXPECT_GE(redPixels(), 20) << "a source draws every frame";
  EXPECT_GE(redPixels(), 20);
  // Two frames were rendered since the source was added, so it ran once for each.
  EXPECT_EQ(calls, 2);
  DebugLines::SetEnabled(false);
  EXPECT_EQ(redPixels(), 0);
  DebugLines::RemoveSource(source);
  DebugLines::SetEnabled(true);
  EXPECT_EQ(redPixels(), 0) << "a removed source draws no more";
  DebugLines::SetEnabled(false);
}

}  // namespace
}  // namespace grocer
