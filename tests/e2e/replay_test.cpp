// Record and replay, driven through the game's command line: a scripted session with customers,
// taps, keys, a click and a rewarded video replays with no divergence; a recording whose input was
// changed says at which frame the state first differs; a windowed session with real frame times
// replays headless to the same state; an autoplayed run replays with no divergence; and a file
// that is not a recording is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/app_runner.h"

namespace grocer {
namespace {

using testing::AppRun;
using testing::RunGame;
using testing::TempDir;
namespace fs = std::filesystem;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Past the loading scene, money from the developer key, a shelf and the first till bought, a
// customer called, a video watched for its megaphone (the advert's own countdown runs on frame
// time), a tap and a drag on the screen, then serving at the till.
const char* kSession =
    "wait 5.5\n"
    "key Up\n"
    "key Up\n"
    "walkto Store/Stage0/ShelveZone_Fruit/BuyMark\n"
    "walkto Store/Stage0/CheckOutZone_0\n"
    "key K\n"
    "click HUD/Megaphone\n"
    "wait 6\n"
    "tap 0.5 0.4\n"
    "drag 0.5 0.7 0.6 0.6 0.5\n"
    "walkto Store/Stage0/TillArea/PlayerPoint\n"
    "wait 8\n";

TEST(Replay, ARecordedScriptedSessionReplaysWithNoDivergenceAndLeavesNoSave) {
  TempDir dir("replay-script");
  std::string script = dir.File("session.txt", kSession), recording = (dir.path() / "session.rec").string();
  AppRun recorded = RunGame({"--headless", "--script", script, "--save-dir", dir.str() + "/save", "--seed", "7",
                             "--set-int", "QuestLevel=1000", "--record", recording, "--dump-state"});
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  std::string text = ReadAll(recording);
  EXPECT_NE(text.find("\nint QuestLevel 1000\n"), std::string::npos) << "the save's starting values are in the file";
  EXPECT_NE(text.find("click=HUD/Megaphone"), std::string::npos);

  // The replay opens no save: not the recorded one, not the default one.
  std::filesystem::path home = dir.path() / "data-home";
  auto savedAt = std::filesystem::last_write_time(dir.path() / "save" / "prefs.db");
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);
  AppRun replayed = RunGame({"--replay", recording, "--dump-state"});
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("with no divergence"), std::string::npos) << replayed.out;
  EXPECT_EQ(replayed.State()["prefs"], recorded.State()["prefs"]) << "the replay ends with the recorded run's save";
  EXPECT_FALSE(std::filesystem::exists(home)) << "the default save folder was never made";
  EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "save" / "prefs.db"), savedAt);
}

// Turns the stick of one frame, far into the session, the other way.
std::string WithOneFrameChanged(const std::string& text, int64_t& changedFrame) {
  std::istringstream in(text);
  std::ostringstream out;
  int64_t frame = 0;
  bool changed = false;
  std::regex stick("stick=([-0-9.e]+),([-0-9.e]+)");
  for (std::string line; std::getline(in, line);) {
    if (!changed && line.rfind("f ", 0) == 0 && frame > 600 && std::regex_search(line, stick)) {
      line = std::regex_replace(line, stick, "stick=-1,-1", std::regex_constants::format_first_only);
      changedFrame = frame;
      changed = true;
    }
    if (line.rfind("f ", 0) == 0) ++frame;
    else if (line.rfind("r ", 0) == 0) frame += std::stoll(line.substr(2));
    out << line << "\n";
  }
  EXPECT_TRUE(changed) << "the session holds the stick after frame 600";
  return out.str();
}

TEST(Replay, AChangedInputNamesTheFirstFrameThatDiffers) {
  TempDir dir("replay-changed");
  std::string script = dir.File("session.txt", kSession), recording = (dir.path() / "session.rec").string();
  AppRun recorded = RunGame({"--headless", "--script", script, "--save-dir", dir.str() + "/save", "--set-int",
                             "QuestLevel=1000", "--record", recording});
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  int64_t changed = -1;
  std::string edited = dir.File("edited.rec", WithOneFrameChanged(ReadAll(recording), changed));

  AppRun replayed = RunGame({"--replay", edited});
  EXPECT_EQ(replayed.code, 1);
  // The player moves in the changed frame itself, so the first check after it differs.
  int64_t expected = (changed / 60 + 1) * 60;
  EXPECT_NE(replayed.err.find("diverges at frame " + std::to_string(expected) + ": not as recorded in"), std::string::npos)
      << replayed.err << "(changed frame " << changed << ")";
  EXPECT_NE(replayed.err.find("the scene's objects"), std::string::npos) << replayed.err;
  EXPECT_NE(replayed.err.find("still matched at frame " + std::to_string(expected - 60)), std::string::npos) << replayed.err;
}

TEST(Replay, AWindowedSessionReplaysHeadless) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or Xvfb is not installed: the windowed game cannot be tested here";
  TempDir dir("replay-window");
  std::string script = dir.File("play.txt",
                                "wait 0.5\n"
                                "key Up\n"
                                "walkto Store/Stage0/ShelveZone_Fruit/BuyMark\n"
                                "click HUD/Megaphone\n"
                                "tap 0.5 0.3\n"
                                "joystick 0.5 -1\n"
                                "wait 1\n"
                                "release\n"
                                "wait 1\n");
  std::string recording = (dir.path() / "window.rec").string();
  std::string game = std::string(GROCER_ASSETS_DIR) + "/scenes/game.json";
  std::string command = "cd " + dir.str() + " && XDG_STATE_HOME=" + dir.str() + "/state SDL_AUDIODRIVER=dummy timeout 90 xvfb-run -a -s '-screen 0 720x1280x24' " +
                        GROCER_BINARY + " --scene " + game + " --script " + script + " --save-dir " + dir.str() + "/save --set-int QuestLevel=1000 --record " +
                        recording + " > out.txt 2> err.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(dir.path() / "err.txt");
  // A window's frames take the time they took, not the fixed step of a headless run.
  std::istringstream lines(ReadAll(recording));
  int realSteps = 0;
  for (std::string line; std::getline(lines, line);) realSteps += line.rfind("f ", 0) == 0 && line.rfind("f 0.0166666675", 0) != 0;
  EXPECT_GT(realSteps, 10);

  AppRun replayed = RunGame({"--replay", recording});
  EXPECT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("with no divergence"), std::string::npos) << replayed.out;
}

// The game playing itself from a fresh save (walking the stick along paths, tapping the quests'
// buttons and the upgrade panel) for a few minutes: its recording replays to the same state.
TEST(Replay, AnAutoplayedRunReplaysWithNoDivergence) {
  TempDir dir("replay-autoplay");
  std::string recording = (dir.path() / "autoplay.rec").string();
  AppRun recorded = RunGame({"--headless", "--autoplay", "--seconds", "240", "--save-dir", dir.str() + "/save", "--seed", "3",
                             "--record", recording, "--dump-state"});
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  ASSERT_GT(recorded.State()["prefs"]["QuestLevel"]["value"].get<int>(), 5) << "the run got through the first quests";
  std::string text = ReadAll(recording);
  EXPECT_NE(text.find("stick="), std::string::npos) << "the player walked";
  EXPECT_NE(text.find("pointer="), std::string::npos) << "the player tapped";

  AppRun replayed = RunGame({"--replay", recording, "--dump-state"});
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_NE(replayed.out.find("with no divergence"), std::string::npos) << replayed.out;
  EXPECT_EQ(replayed.State()["prefs"], recorded.State()["prefs"]) << "the replay ends with the recorded run's save";
}

TEST(Replay, AFileThatIsNoRecordingIsRefusedBeforeAnythingRuns) {
  TempDir dir("replay-bad");
  std::string script = dir.File("script.txt", "wait 1\n");
  AppRun run = RunGame({"--replay", script});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "grocer: " + script + ": not a grocer recording (it begins 'wait%201')\n");
}

// A recording names the build that made it. Replayed on another build (here its build line is
// changed, and one frame's input so that the state differs), the message says so plainly and the
// exit is the unusable-file code, not a divergence of the game's own.
TEST(Replay, ARecordingFromAnotherBuildSaysSoInsteadOfDiverging) {
  TempDir dir("replay-build");
  std::string script = dir.File("session.txt", kSession), recording = (dir.path() / "session.rec").string();
  AppRun recorded = RunGame({"--headless", "--script", script, "--save-dir", dir.str() + "/save", "--set-int",
                             "QuestLevel=1000", "--record", recording});
  ASSERT_EQ(recorded.code, 0) << recorded.err;
  std::string text = ReadAll(recording);
  std::smatch build;
  ASSERT_TRUE(std::regex_search(text, build, std::regex("\nbuild ([^\n]+)\n"))) << "the file names its build";
  const std::string other = "gcc%201.0.0,%20libstdc++%201,%20x86_64";
  std::string fromOther = std::regex_replace(text, std::regex("\nbuild [^\n]+\n"), "\nbuild " + other + "\n");
  int64_t changed = -1;
  struct Case {
    const char* what;
    std::string text;
    int code;
    std::string messageHas;
  } cases[] = {
      {"the same frames", fromOther, 0,
       "with no divergence (recorded by another build: gcc 1.0.0, libstdc++ 1, x86_64)"},
      {"a state that differs", WithOneFrameChanged(fromOther, changed), 2,
       "recorded by another build (gcc 1.0.0, libstdc++ 1, x86_64; this game is "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppRun replayed = RunGame({"--replay", dir.File("other.rec", c.text)});
    EXPECT_EQ(replayed.code, c.code) << replayed.err;
    EXPECT_NE((replayed.out + replayed.err).find(c.messageHas), std::string::npos) << replayed.out << replayed.err;
  }
}

// A replay file's scene line names one of the game's own scene files and nothing else on the
// machine; a scene that does not load makes the file unusable (2), not a divergence (1).
TEST(Replay, ARecordingsSceneIsOneOfTheGamesScenes) {
  TempDir dir("replay-scene");
  fs::create_directories(dir.path() / "assets" / "scenes");
  dir.File("assets/scenes/broken.json", "{\"objects\": [");
  dir.File("elsewhere.json", "{\"objects\": []}");
  auto withScene = [&](const std::string& scene) {
    return dir.File("scene.rec", "grocer-recording 2\nbuild x\nseed 1\nads normal\nscene " + scene +
                                     "\nscreen 540x960\ncheck-every 60\nframes\nf 0.0166666675\nend 1 "
                                     "0000000000000001 0000000000000002 0000000000000003 0000000000000004\n");
  };
  struct Case {
    std::string scene, messageHas;
  } cases[] = {
      {"/etc/passwd", "its scene '/etc/passwd' is not one of the game's scene files"},
      {(dir.path() / "elsewhere.json").string(), "is not one of the game's scene files"},
      {"../../elsewhere.json", "its scene '../../elsewhere.json' is not one of the game's scene files"},
      {"broken.json", "broken.json"},
  };
  ::setenv("GROCER_ASSETS", (dir.path() / "assets").c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    std::string recording = withScene(c.scene);
    AppRun replayed = RunGame({"--replay", recording});
    EXPECT_EQ(replayed.code, 2) << replayed.err;
    EXPECT_NE(replayed.err.find(c.messageHas), std::string::npos) << replayed.err;
    EXPECT_EQ(std::count(replayed.err.begin(), replayed.err.end(), '\n'), 1) << replayed.err;
  }
  // And a recording is only made of a run in one of them.
  AppRun recorded = RunGame({"--headless", "--frames", "1", "--save-dir", dir.str() + "/save", "--scene",
                             (dir.path() / "elsewhere.json").string(), "--record", dir.str() + "/new.rec"});
  ::unsetenv("GROCER_ASSETS");
  EXPECT_EQ(recorded.code, 2);
  EXPECT_NE(recorded.err.find("new.rec: cannot record: its scene"), std::string::npos) << recorded.err;
  EXPECT_FALSE(fs::exists(dir.path() / "new.rec"));
}

}  // namespace
}  // namespace grocer
