// A save the game cannot write is refused before the store opens it, in one line that names the
// file and says what is wrong in the game's words, not SQLite's ("attempt to write a readonly
// database", "disk I/O error"). The game runs as its own process, as a user without root's
// power to write anything (root here drops to "nobody"), so read-only means read-only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "support/app_runner.h"
#include "support/case_names.h"

namespace grocer {
namespace {

namespace fs = std::filesystem;

struct UnusableSave {
  const char* what;
  std::function<void(const fs::path& save)> spoil;  ///< done to a save of one run
  std::string message;                              ///< after "grocer: "; SAVE stands for the folder
};
void PrintTo(const UnusableSave& c, std::ostream* os) { *os << c.what; }

class UnusableSaveCase : public ::testing::TestWithParam<UnusableSave> {};

TEST_P(UnusableSaveCase, IsRefusedInOneLineNamingTheFileAndTheReason) {
  bool root = ::geteuid() == 0;
  if (root && std::system("command -v setpriv >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no setpriv to run the game as nobody";
  testing::TempDir dir("unusable-save");
  fs::path save = dir.path() / "save";
  ASSERT_EQ(testing::RunGame({"--headless", "--frames", "1", "--save-dir", save.string()}).code, 0);
  fs::permissions(dir.path(), fs::perms::all);  // the unprivileged game may reach the folder
  GetParam().spoil(save);
  std::string command = std::string(root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "") + GROCER_BINARY +
                        " --headless --frames 1 --save-dir " + save.string() + " > " + dir.str() + "/out.txt 2> " +
                        dir.str() + "/err.txt";
  int status = std::system(command.c_str());
  fs::permissions(save, fs::perms::all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::string expected = GetParam().message;
  expected.replace(expected.find("SAVE"), 4, save.string());
  EXPECT_EQ(testing::ReadAllText(dir.path() / "err.txt"), "grocer: " + expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableSaveCase,
    ::testing::Values(
        UnusableSave{"a read-only folder",
                     [](const fs::path& save) {
                       fs::permissions(save, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                                 fs::perms::others_exec);
                     },
                     "Cannot use the save folder \"SAVE\": it is read-only (Permission denied), and the save writes "
                     "its files there"},
        UnusableSave{
            "a read-only prefs.db",
            [](const fs::path& save) {
              fs::permissions(save, fs::perms::all);
              fs::permissions(save / "prefs.db", fs::perms::owner_read | fs::perms::others_read);
            },
            "Cannot use the saved progress \"SAVE/prefs.db\": it is read-only (Permission denied), and the game "
            "saves as it plays"},
        UnusableSave{"a FIFO in place of prefs.db",
                     [](const fs::path& save) {
                       fs::permissions(save, fs::perms::all);
                       fs::remove(save / "prefs.db");
                       ::mkfifo((save / "prefs.db").c_str(), 0666);
                     },
                     "Cannot use the saved progress \"SAVE/prefs.db\": it is a FIFO, not a file"}),
    [](const ::testing::TestParamInfo<UnusableSave>& info) { return testing::CaseName(info.param.what); });

}  // namespace
}  // namespace grocer
