// Headless scripts: the lengths of "wait" and "frames" hold the script as long as they say, and
// lengths that make no sense are refused at load with the file and line.
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace grocer {
namespace {

TEST(ScriptRunner, HugeLengthsHoldTheScriptInsteadOfWrappingRound) {
  for (const char* text : {"frames 1e12\n", "wait 1e9\n", "frames 3e9\n"}) {
    ScriptRunner script;
    std::string error;
    ASSERT_TRUE(script.LoadText(text, "run.txt", error)) << error;
    for (int i = 0; i < 5; ++i) script.BeforeFrame();
    EXPECT_FALSE(script.Finished()) << text;
  }
}

TEST(ScriptRunner, NegativeLengthsAreRefusedWithTheLine) {
  for (const char* text : {"wait 1\nwait -1\n", "wait 1\nframes -5\n"}) {
    ScriptRunner script;
    std::string error;
    EXPECT_FALSE(script.LoadText(text, "run.txt", error)) << text;
    EXPECT_NE(error.find("run.txt:2"), std::string::npos) << error;
  }
}

TEST(ScriptRunner, ShortLengthsStillEndOnTime) {
  ScriptRunner script;
  std::string error;
  ASSERT_TRUE(script.LoadText("frames 3\nwait 0\n", "run.txt", error)) << error;
  int frames = 0;
  for (; frames < 10 && !script.Finished(); ++frames) script.BeforeFrame();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(frames, 4);
}

TEST(ScriptRunner, ADragPressesMovesEvenlyAndReleasesAtItsEnd) {
  Input::Reset();
  Input::SetScreenSize(100, 200);
  ScriptRunner script;
  std::string error;
  // 0.05 s is three fixed frames: pressed at the start, a third of the way each frame.
  ASSERT_TRUE(script.LoadText("drag 0.1 0.5 0.4 0.5 0.05\n", "run.txt", error)) << error;
  std::vector<glm::vec2> positions;
  std::vector<bool> down;
  while (!script.Finished()) {
    script.BeforeFrame();
    Input::NewFrame();
    positions.push_back(Input::mousePosition());
    down.push_back(Input::GetMouseButton(0));
  }
  ASSERT_EQ(positions.size(), 5u);
  EXPECT_EQ(down, (std::vector<bool>{true, true, true, true, false}));
  EXPECT_FLOAT_EQ(positions[0].x, 10);
  EXPECT_FLOAT_EQ(positions[1].x, 20);
  EXPECT_FLOAT_EQ(positions[3].x, 40);
  EXPECT_FLOAT_EQ(positions[3].y, 100);
  EXPECT_FLOAT_EQ(positions[4].x, 40) << "released where the drag ended";
  Input::Reset();
}

TEST(ScriptRunner, ADragNeedsFiveNumbers) {
  for (const char* text : {"drag 0 0 1 1\n", "drag 0 0 1 x 1\n", "drag 0 0 1 1 -1\n"}) {
    ScriptRunner script;
    std::string error;
    EXPECT_FALSE(script.LoadText(text, "run.txt", error)) << text;
    EXPECT_NE(error.find("run.txt:1"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace grocer
