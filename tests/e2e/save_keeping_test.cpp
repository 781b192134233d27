// The save as a player meets it across runs: a disk that refuses writes, a save file gone or
// emptied beside good backups, and launches that must not wear the backups out.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/prefs_backup.h"
#include "platform/sqlite_prefs_store.h"
#include "support/app_runner.h"

namespace grocer {
namespace {

namespace fs = std::filesystem;
using testing::AppRun;
using testing::RunGame;
using testing::TempDir;

void RunSql(const fs::path& db, const char* sql) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
  sqlite3_close(other);
}

// A file that refuses every write to the end of the run: the game plays on, and its exit status
// says that the save is behind.
TEST(SaveKeeping, ARunWhoseSaveNeverRecoveredExitsSayingTheSaveIsBehind) {
  TempDir save("save-behind");
  AppRun first = RunGame({"--headless", "--frames", "2", "--save-dir", save.str(), "--set-int", "QuestLevel=2"});
  ASSERT_EQ(first.code, 0) << first.err;
  RunSql(save.path() / "prefs.db",
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");

  AppRun run = RunGame({"--headless", "--frames", "2", "--save-dir", save.str(), "--set-int", "QuestLevel=3"});
  EXPECT_EQ(run.code, kExitSaveBehind) << run.err;
  EXPECT_NE(run.err.find("behind"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find((save.path() / "prefs.db").string()), std::string::npos) << run.err;
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Exporting, importing or replaying is no session to keep a copy of: three in a row leave the
// backups as they were.
TEST(SaveKeeping, ExportsImportsAndReplaysLeaveTheBackupsAlone) {
  for (const char* flag : {"--export-save", "--import-save", "--replay"}) {
    SCOPED_TRACE(flag);
    TempDir save(std::string("transfer-backups") + (flag + 2));
    const fs::path db = save.path() / "prefs.db";
    for (const char* quest : {"QuestLevel=2", "QuestLevel=3"})
      ASSERT_EQ(RunGame({"--headless", "--frames", "2", "--save-dir", save.str(), "--set-int", quest}).code, 0);
    const std::string record = (save.path() / "run.rec").string();
    ASSERT_EQ(RunGame({"--headless", "--frames", "2", "--save-dir", save.str(), "--set-int", "QuestLevel=4", "--record",
                       record})
                  .code,
              0);
    const std::string file = std::string(flag) == "--replay" ? record : (save.path() / "copy.json").string();
    ASSERT_EQ(RunGame({"--save-dir", save.str(), "--export-save", (save.path() / "copy.json").string()}).code, 0);
    std::vector<std::string> before;
    for (int n = 1; n <= kPrefsBackupCount; ++n) before.push_back(Bytes(PrefsBackupPath(db, n)));
    ASSERT_FALSE(before[0].empty());
    ASSERT_TRUE(before[2].empty()) << "two copies so far";

    for (int i = 0; i < 3; ++i) {
      AppRun run =
          std::string(flag) == "--replay" ? RunGame({flag, file}) : RunGame({"--save-dir", save.str(), flag, file});
      ASSERT_EQ(run.code, 0) << run.err;
    }
    for (int n = 1; n <= kPrefsBackupCount; ++n)
      EXPECT_EQ(Bytes(PrefsBackupPath(db, n)), before[n - 1]) << "backup-" << n;
  }
}

}  // namespace
}  // namespace grocer
