// Headless scripts: the lengths of "wait" and "frames" hold the script as long as they say, and
// lengths that make no sense are refused at load with the file and line.
#include "app/script_runner.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace grocer
