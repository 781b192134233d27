// OwnFile: the files the game appends to or writes from the start (its log, the analytics
// reports, a recording) are opened without following a link and only when they are regular
// files; what is at the path decides, for each way of opening.
#include "platform/own_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/log.h"
#include "support/app_runner.h"
#include "support/case_names.h"

namespace grocer {
namespace {

namespace fs = std::filesystem;

enum class There { Nothing, File, LinkToFile, Fifo, Folder };

struct OpenCase {
  const char* what;
  There there;
  OwnFile::Mode mode;
  std::string refusal;  ///< empty: opened and written
  std::string after;    ///< what the path's regular file holds afterwards ("" when none)
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.what; }

class OwnFileOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OwnFileOpen, FollowsNoLinkAndWritesOnlyARegularFile) {
  testing::TempDir dir("own-file");
  fs::path path = dir.path() / "grocer.log";
  dir.File("victim.txt", "precious");
  switch (GetParam().there) {
    case There::Nothing: break;
    case There::File: dir.File("grocer.log", "old\n"); break;
    case There::LinkToFile: fs::create_symlink(dir.path() / "victim.txt", path); break;
    case There::Fifo: ::mkfifo(path.c_str(), 0600); break;
    case There::Folder: fs::create_directory(path); break;
  }
  OwnFile file;
  std::string error;
  bool opened = file.Open(path, GetParam().mode, error);
  if (GetParam().refusal.empty()) {
    ASSERT_TRUE(opened) << error;
    ASSERT_TRUE(file.Write("new\n", error)) << error;
    ASSERT_TRUE(file.Close(error)) << error;
    EXPECT_EQ(testing::ReadAllText(path), GetParam().after);
  } else {
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find(GetParam().refusal), std::string::npos) << error;
  }
  EXPECT_EQ(testing::ReadAllText(dir.path() / "victim.txt"), "precious");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnFileOpen,
    ::testing::Values(OpenCase{"append to nothing", There::Nothing, OwnFile::Mode::Append, "", "new\n"},
                      OpenCase{"append to a file", There::File, OwnFile::Mode::Append, "", "old\nnew\n"},
                      OpenCase{"append through a link", There::LinkToFile, OwnFile::Mode::Append, "symbolic link", ""},
                      OpenCase{"append to a FIFO", There::Fifo, OwnFile::Mode::Append, "it is a FIFO", ""},
                      OpenCase{"replace a file", There::File, OwnFile::Mode::Replace, "", "new\n"},
                      OpenCase{"replace through a link", There::LinkToFile, OwnFile::Mode::Replace, "symbolic link",
                               ""},
                      OpenCase{"replace a folder", There::Folder, OwnFile::Mode::Replace, "it is a folder", ""},
                      OpenCase{"create where nothing is", There::Nothing, OwnFile::Mode::CreateNew, "", "new\n"},
                      OpenCase{"create over a file", There::File, OwnFile::Mode::CreateNew, "already there", ""},
                      OpenCase{"create over a link", There::LinkToFile, OwnFile::Mode::CreateNew, "symbolic link", ""}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return testing::CaseName(info.param.what); });

// The desktop's grocer.log: a link planted in its place is refused, and the game says why.
TEST(OwnFileLog, TheLogFileIsNeverAppendedToThroughALink) {
  testing::TempDir dir("own-file-log");
  dir.File("victim.txt", "precious");
  fs::create_symlink(dir.path() / "victim.txt", dir.path() / "grocer.log");
  std::string error;
  EXPECT_FALSE(Log::SetFile((dir.path() / "grocer.log").string(), &error));
  Log::Info("a line for the log");
  Log::SetFile("");
  EXPECT_NE(error.find("grocer.log: it is a symbolic link"), std::string::npos) << error;
  EXPECT_EQ(testing::ReadAllText(dir.path() / "victim.txt"), "precious");
}

}  // namespace
}  // namespace grocer
