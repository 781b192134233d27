// SqlitePrefsStore: where the player's saved progress lives between runs, `prefs.db` in the save
// folder. PlayerPrefs writes through to it as values change; the end of each frame commits that
// frame's writes in one transaction, so a crash loses at most one frame. A damaged file is moved
// aside, never overwritten, and the game goes on from its newest good backup (prefs_backup.h), or
// starts fresh when there is none, with a message naming the files.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/player_prefs.h"
#include "platform/prefs_backup.h"

struct sqlite3;
struct sqlite3_stmt;

namespace grocer {

class WalCheckpointer;

// No store could be made at all: the folder cannot be created, or no database opens there.
class PrefsError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

class SqlitePrefsStore;

struct PrefsOpenResult {
  std::unique_ptr<SqlitePrefsStore> store;
  std::map<std::string, PrefValue, std::less<>> values;  ///< everything saved, for PlayerPrefs::Attach
  std::string warning;  ///< non-empty when a damaged save was moved aside: names both files
  bool restoredFromBackup = false;  ///< the damaged save was replaced by its newest good backup
};

// What it does:  typed int/float rows in one table, WAL journal, one transaction per frame,
//                prepared statements kept for the life of the store, damaged files moved aside,
//                the log folded back into the file off the main thread (WalCheckpointer).
// What it doesn't: share a save between two running games (a second writer sees SQLITE_BUSY,
//                logged once, and that game goes on in memory), migrate other schema versions.
class SqlitePrefsStore : public PrefsBackend {
 public:
  // Creates the folder (and its parents) if missing. Throws PrefsError naming the path and the
  // reason when the folder cannot be made or no database can be opened there.
  static PrefsOpenResult Open(const std::filesystem::path& saveDir);

  ~SqlitePrefsStore() override;  // commits what is pending, closes

  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  void Write(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  void Commit() override;

  std::filesystem::path path() const { return path_; }
  PrefsBackupSchedule& backups() { return backups_; }

 private:
  SqlitePrefsStore(sqlite3* db, std::filesystem::path path, bool writeAheadLog);
  void StartBackgroundCheckpoints();
  bool Begin();                        // opens the frame's transaction if none is open
  bool Step(sqlite3_stmt* statement, const char* doing);  // false (and the store failed) on error
  void Fail(const char* doing, const std::string& message);  // logs once, rolls back, memory only

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  bool inTransaction_ = false;
  bool failed_ = false;  ///< after the first SQLite error nothing more is written this session
  std::unique_ptr<WalCheckpointer> checkpointer_;  ///< null without a write-ahead log
  PrefsBackupSchedule backups_;
};

// $XDG_DATA_HOME/grocer, else $HOME/.local/share/grocer, else ./save.
std::filesystem::path DefaultSaveDir();

}  // namespace grocer
