// The world's pixel count follows the budget: the screen's own size within it, an even scale-down
// to about the budget beyond it, never an empty side.
#include "platform/render/world_resolution.h"

#include <gtest/gtest.h>

namespace grocer {
namespace {

TEST(WorldResolution, KeepsTheScreensShapeWithinTheBudget) {
  struct Case {
    PixelSize screen;
    int64_t budget;
    PixelSize world;
  };
  const Case cases[] = {
      {{780, 1688}, 0, {780, 1688}},                                                // no budget: the screen's own size
      {{780, 1688}, 2'000'000, {780, 1688}},                                        // the screen within the budget
      {{780, 1688}, 780 * 1688, {780, 1688}}, {{780, 1688}, 500'000, {481, 1040}},  // a phone at two pixels per point
      {{1170, 2532}, 500'000, {481, 1040}},                                         // at three: the same world
      {{1920, 1080}, 518'400, {960, 540}},  // a quarter of the pixels: half each way
      {{4000, 3}, 1000, {1155, 1}},         // a side never shrinks to nothing
  };
  for (const Case& c : cases) {
    PixelSize world = WorldResolution(c.screen, c.budget);
    EXPECT_EQ(world, c.world) << c.screen.width << "x" << c.screen.height << " within " << c.budget << " gave "
                              << world.width << "x" << world.height;
  }
}

}  // namespace
}  // namespace grocer
