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

// A line's numbers are refused with what is wrong with them, naming the file and line.
TEST(ScriptRunner, AWrongNumberSaysWhatIsWrongWithIt) {
  struct Case {
    const char* text;
    std::string message;
  } cases[] = {
      {"wait 1\nwait x\n", "run.txt:2: 'x' is not a number"},
      {"wait 1e308\n", "run.txt:1: '1e308' is too large a number (a script's numbers go up to 3.4e38)"},
      {"joystick 0 -1e39\n", "run.txt:1: '-1e39' is too large a number (a script's numbers go up to 3.4e38)"},
      {"wait inf\n", "run.txt:1: 'inf' is not a finite number"},
      {"tap nan 0.5\n", "run.txt:1: 'nan' is not a finite number"},
  };
  for (const Case& c : cases) {
    ScriptRunner script;
    std::string error;
    EXPECT_FALSE(script.LoadText(c.text, "run.txt", error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

// A script saved by an editor that starts UTF-8 files with a byte-order mark plays as it reads.
TEST(ScriptRunner, AByteOrderMarkAtTheStartIsNoPartOfTheFirstCommand) {
  ScriptRunner script;
  std::string error;
  ASSERT_TRUE(script.LoadText("\xEF\xBB\xBFwait 0\nframes 2\n", "run.txt", error)) << error;
  int frames = 0;
  for (; frames < 10 && !script.Finished(); ++frames) script.BeforeFrame();
  EXPECT_EQ(frames, 3);
  EXPECT_FALSE(script.LoadText("wait 0\n\xEF\xBB\xBFwait 0\n", "run.txt", error))
      << "only the file's start may hold one";
  EXPECT_EQ(error, "run.txt:2: unknown command '\xEF\xBB\xBFwait'");
}

}  // namespace
}  // namespace grocer
