// The real game window, run under a virtual X server and driven by a script: it honours the
// script and --dump-state as a headless run does, plays an advert, saves an F12 screenshot into
// the pictures folder and writes its log into the state folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/app_runner.h"

namespace grocer {
namespace {

using testing::TempDir;

// A file that cannot be opened reads as an empty string and not as an error, so the caller's later
// checks on the text are what fail.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WindowedRun, PlaysAScriptInARealWindowAndKeepsTheDesktopConventions) {
  // The shell returns 0 when both commands are found. Otherwise the test is skipped, not failed,
  // since it needs a display server.
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or Xvfb is not installed: the windowed game cannot be tested here";
  TempDir dir("window");
  std::string script = dir.File("play.txt",
                                "wait 0.5\n"
                                "click HUD/Megaphone\n"
                                "wait 0.5\n"
                                "key F12\n"
                                "wait 0.3\n"
                                "screenshot " + (dir.path() / "shot.png").string() + "\n"
                                "dump\n");
  std::string game = std::string(GROCER_ASSETS_DIR) + "/scenes/game.json";
  // The XDG variables point state and pictures into the temporary folder, which keeps the run off
  // the user's own files. The timeout turns a hanging game into a non-zero status, and -a lets
  // xvfb-run pick a free display number.
  std::string command = "cd " + dir.str() + " && XDG_STATE_HOME=" + dir.str() + "/state XDG_PICTURES_DIR=" + dir.str() +
                        "/pictures SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s '-screen 0 720x1280x24' " +
                        GROCER_BINARY + " --scene " + game + " --script " + script + " --save-dir " + dir.str() +
                        "/save --ads instant --dump-state > out.txt 2> err.txt";
  int status = std::system(command.c_str());
  std::string out = ReadAll(dir.path() / "out.txt"), err = ReadAll(dir.path() / "err.txt");
  ASSERT_EQ(status, 0) << err;

  std::vector<nlohmann::json> dumps;
  std::istringstream lines(out);
  // The script's dump is one long line starting with a brace. The final state is spread over
  // several lines and opens with a brace alone, which the size test skips.
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 1 && line[0] == '{') dumps.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(dumps.size(), 1u) << "the script's dump, one line\n" << out;
  bool badge = false;
  for (const auto& o : dumps[0]["objects"]) badge = badge || o["path"] == "HUD/Boosts/MegaphoneInfo";
  EXPECT_TRUE(badge) << "the megaphone's video paid its boost";
  // A brace alone on its line marks the multi-line state from --dump-state, as distinct from the
  // script's dump.
  EXPECT_NE(out.find("\n{\n"), std::string::npos) << "--dump-state printed the state at the end";

  EXPECT_TRUE(std::filesystem::exists(dir.path() / "shot.png"));
  bool f12 = false;
  // Iterating a missing folder would throw; with this check a run that saved nothing ends in the
  // plain expectation below.
  if (std::filesystem::exists(dir.path() / "pictures"))
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "pictures"))
      f12 = f12 || entry.path().extension() == ".png";
  EXPECT_TRUE(f12) << "F12 saves into the pictures folder";
  std::string log = ReadAll(dir.path() / "state" / "grocer" / "grocer.log");
  EXPECT_NE(log.find("Ad event: RewardReceived"), std::string::npos) << "the log file holds the run's log";
}

}  // namespace
}  // namespace grocer
