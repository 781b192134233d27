// A --script path that is no script file (a folder, a pipe, a huge file, nothing at all) is a
// wrong command line: the game says which file and why, exits 2 and touches no save.
#include "app/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/app_runner.h"

namespace grocer {
namespace {

namespace fs = std::filesystem;

struct UnusableScript {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;  ///< returns the path given to --script
  const char* problem;                               ///< part of the message
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const UnusableScript& c, std::ostream* os) { *os << c.name; }

class UnusableScriptFile : public ::testing::TestWithParam<UnusableScript> {};

TEST_P(UnusableScriptFile, IsRefusedWithItsNameAndExitTwo) {
  testing::TempDir dir(std::string("script-") + GetParam().name);
  const fs::path script = GetParam().make(dir.path());
  const fs::path saveDir = dir.path() / "save";

  testing::AppRun run = testing::RunGame({"--headless", "--script", script.string(), "--save-dir", saveDir.string()});

  EXPECT_EQ(run.code, 2);
  std::string firstLine = run.err.substr(0, run.err.find('\n'));
  EXPECT_NE(firstLine.find(script.string()), std::string::npos) << run.err;
  EXPECT_NE(firstLine.find(GetParam().problem), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(saveDir)) << "nothing ran, so no save was opened";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableScriptFile,
    ::testing::Values(
        UnusableScript{"Folder",
                       [](const fs::path& dir) {
                         fs::create_directory(dir / "scripts");
                         return dir / "scripts";
                       },
                       "folder"},
        UnusableScript{"MissingFile", [](const fs::path& dir) { return dir / "missing.txt"; }, "no such file"},
        UnusableScript{"NamedPipe",
                       [](const fs::path& dir) {
                         fs::path pipe = dir / "pipe";
                         EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
                         return pipe;
                       },
                       "not a regular file"},
        UnusableScript{"FileOverTheSizeCap",
                       [](const fs::path& dir) {
                         fs::path big = dir / "big.txt";
                         std::ofstream(big) << "wait 1\n";
                         fs::resize_file(big, kMaxScriptBytes + 1);  // sparse: no real disk use
                         return big;
                       },
                       "MiB"}),
    [](const ::testing::TestParamInfo<UnusableScript>& info) { return std::string(info.param.name); });

TEST(ScriptFile, AnUnreadableFileIsRefusedWithTheReason) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  testing::TempDir dir("script-unreadable");
  std::string script = dir.File("locked.txt", "wait 1\n");
  fs::permissions(script, fs::perms::none);
  std::string text, error;
  EXPECT_FALSE(ReadScriptFile(script, text, error));
  EXPECT_NE(error.find(script), std::string::npos) << error;
}

TEST(ScriptFile, AScriptAtTheCapIsReadWhole) {
  testing::TempDir dir("script-at-cap");
  fs::path script = dir.path() / "long.txt";
  std::ofstream(script) << "wait 1\n";
  fs::resize_file(script, kMaxScriptBytes);
  std::string text, error;
  ASSERT_TRUE(ReadScriptFile(script.string(), text, error)) << error;
  EXPECT_EQ(text.size(), kMaxScriptBytes);
  EXPECT_EQ(text.substr(0, 7), "wait 1\n");
}

}  // namespace
}  // namespace grocer
