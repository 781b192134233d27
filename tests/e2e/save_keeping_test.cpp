// The save as a player meets it across runs: a disk that refuses writes, a save file gone or
// emptied beside good backups, and launches that must not wear the backups out.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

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

}  // namespace
}  // namespace grocer
