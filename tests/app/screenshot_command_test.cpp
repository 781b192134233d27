// The `screenshot FILE` script command: it writes the picture, and a wrong line or an unwritable
// file stops the run with a message that names the line.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/script_commands.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class ScreenshotCommand : public testing::EngineTest {
 protected:
  std::string Run(std::vector<std::string> words) {
    const ScriptCommandFn* fn = ScriptCommands::Find("screenshot");
    if (!fn) return "no screenshot command";
    std::string error;
    ScriptCommandContext ctx;
    ctx.words = std::move(words);
    ctx.error = &error;
    ctx.line = 3;
    EXPECT_TRUE((*fn)(ctx)) << "the command finishes in its first frame";
    return error;
  }
};

TEST_F(ScreenshotCommand, WritesThePictureOfTheCurrentScene) {
  Load(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]}]})");
  auto path = std::filesystem::temp_directory_path() / "grocer_screenshot_command.png";
  std::filesystem::remove(path);
  EXPECT_EQ(Run({path.string()}), "");
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
}

TEST_F(ScreenshotCommand, AMissingFileNameOrAnUnwritablePlaceIsAnErrorOnItsLine) {
  EXPECT_NE(Run({}).find("line 3"), std::string::npos);
  std::string error = Run({"/nonexistent-dir/x.png"});
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace grocer
