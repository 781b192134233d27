// The log a player keeps holds what the player may need, not the developer's lines: debug lines
// (advert events, a mini-game's exit) reach the log file only in a verbose run, while tests can
// always read them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "support/app_runner.h"

namespace grocer {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogLevels, DebugLinesReachTheLogFileOnlyWhenVerbose) {
  testing::TempDir dir("log-levels");
  for (bool verbose : {false, true}) {
    const std::filesystem::path file = dir.path() / (verbose ? "verbose.log" : "quiet.log");
    ASSERT_TRUE(Log::SetFile(file.string()));
    Log::SetVerbose(verbose);
    Log::Clear();
    Log::Info("Screenshot saved to shot.png");
    Log::Debug("Ad event: RewardReceived, RewardedVideo, ad, Megaphone-Reward");
    Log::SetFile("");
    Log::SetVerbose(false);
    const std::string written = ReadFile(file);
    EXPECT_NE(written.find("Screenshot saved"), std::string::npos);
    EXPECT_EQ(written.find("Ad event") != std::string::npos, verbose) << written;
    EXPECT_TRUE(Log::Contains("Ad event")) << "kept for tests either way";
  }
}

}  // namespace
}  // namespace grocer
