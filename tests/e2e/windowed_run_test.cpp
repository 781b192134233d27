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

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game in a real window under a virtual X server, with `script` as its --script, the state
// folder and the pictures folder inside `dir`; what it printed, and its exit status.
struct WindowedGame {
  int status = -1;
  std::string out, err;
  std::vector<nlohmann::json> Dumps() const {
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.size() > 1 && line[0] == '{') dumps.push_back(nlohmann::json::parse(line));
    return dumps;
  }
};

bool XvfbMissing() { return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0; }

WindowedGame PlayInAWindow(const TempDir& dir, const std::string& script, const std::string& extraArgs) {
  std::string game = std::string(GROCER_ASSETS_DIR) + "/scenes/game.json";
  std::string command = "cd " + dir.str() + " && XDG_STATE_HOME=" + dir.str() + "/state XDG_PICTURES_DIR=" + dir.str() +
                        "/pictures SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s '-screen 0 720x1280x24' " +
                        GROCER_BINARY + " --scene " + game + " --script " + script + " --save-dir " + dir.str() +
                        "/save " + extraArgs + " > out.txt 2> err.txt";
  WindowedGame run;
  run.status = std::system(command.c_str());
  run.out = ReadWholeFile(dir.path() / "out.txt");
  run.err = ReadWholeFile(dir.path() / "err.txt");
  return run;
}

const nlohmann::json* Find(const nlohmann::json& state, const std::string& path) {
  for (const auto& o : state["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

TEST(WindowedRun, PlaysAScriptInARealWindowAndKeepsTheDesktopConventions) {
  if (XvfbMissing()) GTEST_SKIP() << "xvfb-run or Xvfb is not installed: the windowed game cannot be tested here";
  TempDir dir("window");
  std::string script = dir.File("play.txt",
                                "wait 0.5\n"
                                "click HUD/Megaphone\n"
                                "wait 0.5\n"
                                "key F12\n"
                                "wait 0.3\n"
                                "screenshot " + (dir.path() / "shot.png").string() + "\n"
                                "dump\n");
  // Past the guided start, so customers come and the megaphone is offered.
  WindowedGame run = PlayInAWindow(dir, script, "--ads instant --dump-state --set-int QuestLevel=1000");
  ASSERT_EQ(run.status, 0) << run.err;

  std::vector<nlohmann::json> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 1u) << "the script's dump, one line\n" << run.out;
  EXPECT_TRUE(Find(dumps[0], "HUD/Boosts/MegaphoneInfo")) << "the megaphone's video paid its boost";
  EXPECT_NE(run.out.find("\n{\n"), std::string::npos) << "--dump-state printed the state at the end";

  EXPECT_TRUE(std::filesystem::exists(dir.path() / "shot.png"));
  bool f12 = false;
  if (std::filesystem::exists(dir.path() / "pictures"))
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "pictures"))
      f12 = f12 || entry.path().extension() == ".png";
  EXPECT_TRUE(f12) << "F12 saves into the pictures folder";
  std::string log = ReadWholeFile(dir.path() / "state" / "grocer" / "grocer.log");
  EXPECT_NE(log.find("Screenshot saved to"), std::string::npos) << "the log file holds the run's log";
  EXPECT_EQ(log.find("Ad event: "), std::string::npos) << "but not the developer's lines of a run that is not verbose";
}

// The player switches to another window and back, the focus events going through SDL's queue as a
// window manager would send them: game time stands still under the pause card, even with the
// stick held, and goes on once the window has the focus again.
TEST(WindowedRun, PausesUnderItsCardWhileTheWindowIsAwayAndPlaysOnWhenItIsBack) {
  if (XvfbMissing()) GTEST_SKIP() << "xvfb-run or Xvfb is not installed: the windowed game cannot be tested here";
  TempDir dir("window-away");
  std::string script = dir.File("away.txt",
                                "wait 0.5\n"
                                "focus gained\n"
                                "joystick 0 1\n"
                                "frames 3\n"
                                "dump\n"
                                "focus lost\n"
                                "dump\n"
                                "frames 30\n"
                                "dump\n"
                                "focus gained\n"
                                "wait 0.5\n"
                                "dump\n");
  WindowedGame run = PlayInAWindow(dir, script, "");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<nlohmann::json> d = run.Dumps();
  ASSERT_EQ(d.size(), 4u) << run.out;
  const char* card = "PausedOverlay/Dim/Card/Title";
  EXPECT_FALSE(Find(d[0], card)) << "playing";
  for (int away : {1, 2}) {
    const nlohmann::json* shown = Find(d[away], card);
    ASSERT_TRUE(shown) << "the pause card shows while the window is away";
    EXPECT_TRUE((*shown)["active"].get<bool>());
    EXPECT_EQ((*shown)["text"], "Paused");
  }
  EXPECT_GE(d[2]["frame"].get<int>(), d[1]["frame"].get<int>() + 30) << "frames go on being drawn";
  EXPECT_EQ(d[2]["time"], d[1]["time"]) << "game time stands still";
  EXPECT_EQ((*Find(d[2], "Player"))["position"], (*Find(d[1], "Player"))["position"]) << "the held stick moves nobody";

  EXPECT_FALSE(Find(d[3], card)) << "the card is gone once the window is back";
  EXPECT_GT(d[3]["time"].get<double>(), d[2]["time"].get<double>() + 0.1) << "game time goes on";
  EXPECT_NE((*Find(d[3], "Player"))["position"], (*Find(d[2], "Player"))["position"]) << "and the player walks on";
}

}  // namespace
}  // namespace grocer
