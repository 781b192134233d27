// The `screenshot FILE` script command: it writes the picture under the folder the command line
// lets a script write to, and a wrong line, a path that leads out of that folder or through a
// link, a file already there or a write the disk refuses stops the run with a message that names
// the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/script_commands.h"
#include "support/app_runner.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

namespace fs = std::filesystem;

class ScreenshotCommand : public testing::EngineTest {
 protected:
  std::string Run(std::vector<std::string> words, ScriptFiles files) {
    const ScriptCommandFn* fn = ScriptCommands::Find("screenshot");
    if (!fn) return "no screenshot command";
    std::string error;
    ScriptCommandContext ctx;
    ctx.words = std::move(words);
    ctx.error = &error;
    ctx.line = 3;
    ctx.files = std::move(files);
    EXPECT_TRUE((*fn)(ctx)) << "the command finishes in its first frame";
    return error;
  }
  void LoadCamera() { Load(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]}]})"); }
};

TEST_F(ScreenshotCommand, WritesThePictureOfTheCurrentScene) {
  LoadCamera();
  testing::TempDir dir("screenshot-command");
  EXPECT_EQ(Run({"shot.png"}, {dir.path()}), "");
  EXPECT_GT(fs::file_size(dir.path() / "shot.png"), 100u);
}

TEST_F(ScreenshotCommand, AMissingFileNameOrAnUnwritablePlaceIsAnErrorOnItsLine) {
  EXPECT_NE(Run({}, {}).find("line 3"), std::string::npos);
  std::string error = Run({"/nonexistent-dir/x.png"}, {.asGiven = true});
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

// The command line's own --screenshot FILE may name any place, but only a regular file is
// written: a device is refused instead of taking a picture the disk never held.
TEST_F(ScreenshotCommand, ADeviceIsRefusedAndNotReportedAsWritten) {
  LoadCamera();
  std::string error = Run({"/dev/full"}, {.asGiven = true});
  EXPECT_NE(error.find("line 3: screenshot /dev/full: could not write /dev/full: it is a device"), std::string::npos)
      << error;
}

// Where a script's `screenshot NAME` may write, with the script's folder holding shots/ (a real
// folder), elsewhere/ beside it, a link out.png to a file elsewhere and a link away/ to elsewhere.
struct ShotPlace {
  const char* what;
  std::string name;  ///< the script's word; "@" stands for the script's folder
  bool overwrite = false;
  std::string refusal;  ///< in the message; empty: written
};
void PrintTo(const ShotPlace& c, std::ostream* os) { *os << c.what; }

class ScreenshotPlace : public ScreenshotCommand, public ::testing::WithParamInterface<ShotPlace> {};

TEST_P(ScreenshotPlace, StaysInsideTheScriptsFolderAndNeverFollowsALink) {
  LoadCamera();
  testing::TempDir dir("screenshot-place");
  fs::path folder = dir.path() / "run", elsewhere = dir.path() / "elsewhere";
  fs::create_directories(folder / "shots");
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / "victim.png") << "precious";
  std::ofstream(folder / "old.png") << "older picture";
  fs::create_symlink(elsewhere / "victim.png", folder / "out.png");
  fs::create_symlink(elsewhere, folder / "away");
  std::string name = GetParam().name;
  if (name[0] == '@') name = folder.string() + name.substr(1);

  std::string error = Run({name}, {folder, GetParam().overwrite});
  if (GetParam().refusal.empty()) {
    EXPECT_EQ(error, "");
    fs::path written = fs::path(name).is_absolute() ? fs::path(name) : folder / name;
    EXPECT_GT(fs::file_size(written), 100u) << "a picture, not the file that was there";
  } else {
    EXPECT_EQ(error.rfind("line 3: screenshot " + name + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().refusal), std::string::npos) << error;
    EXPECT_EQ(testing::ReadAllText(folder / "old.png"), "older picture");
  }
  EXPECT_EQ(testing::ReadAllText(elsewhere / "victim.png"), "precious");
  EXPECT_TRUE(fs::is_symlink(folder / "out.png"));
  for (const auto& entry : fs::directory_iterator(elsewhere)) EXPECT_EQ(entry.path().filename(), "victim.png");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotPlace,
    ::testing::Values(ShotPlace{"a name in the folder", "shot.png"},
                      ShotPlace{"a name in a folder inside", "shots/shot.png"},
                      ShotPlace{"a full path inside", "@/shots/shot.png"},
                      ShotPlace{"a name that leads out", "../elsewhere/shot.png", false,
                                "it is outside the folder a script writes to"},
                      ShotPlace{"a name that leads out through a folder inside", "shots/../../elsewhere/shot.png",
                                false, "it is outside"},
                      ShotPlace{"a full path elsewhere", "/tmp/grocer-elsewhere.png", false, "it is outside"},
                      ShotPlace{"the folder itself", ".", false, "it is outside"},
                      ShotPlace{"a folder that is a link", "away/shot.png", false, "away is a symbolic link"},
                      ShotPlace{"a folder that is not there", "nowhere/shot.png", false, "does not exist"},
                      ShotPlace{"a link to a file elsewhere", "out.png", true, "it is a symbolic link"},
                      ShotPlace{"a file already there", "old.png", false, "--overwrite"},
                      ShotPlace{"a file already there, told to overwrite", "old.png", true, ""},
                      ShotPlace{"a folder already there", "shots", true, "it is a folder"}),
    [](const ::testing::TestParamInfo<ShotPlace>& info) { return testing::CaseName(info.param.what); });

}  // namespace
}  // namespace grocer
