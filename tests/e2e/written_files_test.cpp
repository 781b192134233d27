// The files a run writes, through the real command line: links planted in the save and report
// folders are never followed, a recording never replaces a file unless told to, a script's
// screenshot stays in its folder, and a write the disk refuses is an error, not a success. Each
// case keeps a file beside the run ("victim.txt") that a followed link would have overwritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/app_runner.h"
#include "support/case_names.h"

namespace grocer {
namespace {

namespace fs = std::filesystem;
using testing::AppRun;
using testing::RunGame;
using testing::TempDir;

struct WrittenFile {
  const char* what;
  // Plants what the case needs in `dir` (the save is dir/save) and gives the command line.
  std::function<std::vector<std::string>(const fs::path& dir)> setup;
  int code = 0;
  std::string errHas;  ///< in the one-line refusal; empty when the run succeeds
};
void PrintTo(const WrittenFile& c, std::ostream* os) { *os << c.what; }

std::vector<std::string> HeadlessRun(const fs::path& dir, std::vector<std::string> more) {
  std::vector<std::string> args = {"--headless", "--save-dir", (dir / "save").string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

class WrittenFileCase : public ::testing::TestWithParam<WrittenFile> {};

TEST_P(WrittenFileCase, NeverReachesAFileThroughALinkOrReplacesOneUnasked) {
  TempDir dir("written-files");
  fs::create_directories(dir.path() / "save");
  dir.File("victim.txt", "precious");
  AppRun run = RunGame(GetParam().setup(dir.path()));
  EXPECT_EQ(run.code, GetParam().code) << run.err;
  if (!GetParam().errHas.empty()) {
    EXPECT_NE(run.err.find(GetParam().errHas), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line\n" << run.err;
  }
  EXPECT_EQ(testing::ReadAllText(dir.path() / "victim.txt"), "precious");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenFileCase,
    ::testing::Values(
        WrittenFile{"a link at report.json",
                    [](const fs::path& dir) {
                      fs::create_directories(dir / "report");
                      fs::create_symlink(dir / "victim.txt", dir / "report" / "report.json");
                      return HeadlessRun(dir, {"--frames", "2", "--report", (dir / "report").string()});
                    },
                    1, "report.json': it is a symbolic link"},
        WrittenFile{"a link at analytics.jsonl in the save",
                    [](const fs::path& dir) {
                      fs::create_symlink(dir / "victim.txt", dir / "save" / "analytics.jsonl");
                      return HeadlessRun(dir, {"--frames", "400"});  // past the loading scene's reports
                    },
                    0, ""},
        WrittenFile{"--record onto a file already there",
                    [](const fs::path& dir) {
                      return HeadlessRun(dir, {"--frames", "2", "--record", (dir / "victim.txt").string()});
                    },
                    1,
                    "victim.txt: cannot record there: a file of that name is already there (--overwrite replaces it)"},
        WrittenFile{"--record --overwrite onto a link",
                    [](const fs::path& dir) {
                      fs::create_symlink(dir / "victim.txt", dir / "bug.rec");
                      return HeadlessRun(dir, {"--frames", "2", "--overwrite", "--record", (dir / "bug.rec").string()});
                    },
                    1, "bug.rec: cannot record there: it is a symbolic link"},
        WrittenFile{"--screenshot onto a full device",
                    [](const fs::path& dir) {
                      return HeadlessRun(dir, {"--frames", "2", "--screenshot", "/dev/full"});
                    },
                    1, "could not write /dev/full: it is a device"},
        WrittenFile{"a script's screenshot out of its folder",
                    [](const fs::path& dir) {
                      fs::create_directories(dir / "shots");
                      std::ofstream(dir / "shot.txt") << "screenshot ../victim.txt\n";
                      return HeadlessRun(
                          dir, {"--script", (dir / "shot.txt").string(), "--screenshot-dir", (dir / "shots").string()});
                    },
                    1, "screenshot ../victim.txt: it is outside the folder a script writes to"},
        WrittenFile{"a script's screenshot onto a link in its folder",
                    [](const fs::path& dir) {
                      fs::create_symlink(dir / "victim.txt", dir / "shot.png");
                      std::ofstream(dir / "shot.txt") << "screenshot shot.png\n";
                      return HeadlessRun(dir, {"--script", (dir / "shot.txt").string(), "--screenshot-dir",
                                               dir.string(), "--overwrite"});
                    },
                    1, "it is a symbolic link"}),
    [](const ::testing::TestParamInfo<WrittenFile>& info) { return testing::CaseName(info.param.what); });

// Told to, a recording replaces the regular file of an earlier one.
TEST(WrittenFiles, OverwriteLetsARecordingReplaceAnEarlierOne) {
  TempDir dir("written-record");
  std::string recording = dir.File("bug.rec", "an older recording");
  AppRun run = RunGame(HeadlessRun(dir.path(), {"--frames", "2", "--overwrite", "--record", recording}));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(testing::ReadAllText(recording).rfind("grocer-recording ", 0), 0u);
}

}  // namespace
}  // namespace grocer
