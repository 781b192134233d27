// Under WebAssembly (32-bit words, libc++) the game's own uniform draws turn an engine's stream
// into the very numbers the desktop build draws (those of GNU libstdc++'s distributions, which
// the tables below were taken from), so both builds play the same game from one seed.
#include "platform/uniform_draw.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace grocer {
namespace {

TEST(UniformDrawOnTheWeb, IntegersAreTheDesktopBuildsOverEverySpan) {
  struct Span {
    int min, max;
    std::vector<int> drawn;  // six in a row, each span going on with the same engine
  };
  const Span spans[] = {
      {0, 1, {0, 0, 1, 0, 0, 1}},
      {-5, 5, {2, 0, 5, -2, 0, -3}},
      {0, 99, {50, 8, 7, 41, 26, 1}},
      {-1000, 1000000, {499382, 527293, 678909, 868671, 803543, 330170}},
      {0, 0x60000000, {613548640, 632877888, 1086085173, 1082842754, 343681168, 557228423}},  // draws again often
      {-2147483647 - 1, 2147483647, {-205626043, 1844809528, 1852015768, -1019694921, -2040542283, 1077017712}},
  };
  std::mt19937 engine(7);
  for (const Span& span : spans) {
    std::vector<int> drawn;
    for (size_t i = 0; i < span.drawn.size(); ++i) drawn.push_back(UniformInt(engine, span.min, span.max));
    EXPECT_EQ(drawn, span.drawn) << span.min << ".." << span.max;
  }
}

TEST(UniformDrawOnTheWeb, UnitFloatsAreTheDesktopBuildsToTheBit) {
  const std::vector<float> desktop = {0x1.71313cp-3f, 0x1.17c8ecp-4f, 0x1.3f1514p-6f, 0x1.545638p-1f,
                                      0x1.da55f6p-2f, 0x1.8d8c7ep-3f, 0x1.732a8ap-1f, 0x1.da41c2p-1f};
  std::mt19937 engine(11);
  std::vector<float> drawn;
  for (size_t i = 0; i < desktop.size(); ++i) drawn.push_back(UniformUnitFloat(engine));
  EXPECT_EQ(drawn, desktop);
}

}  // namespace
}  // namespace grocer
