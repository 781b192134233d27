// SqlitePrefsStore: where the player's saved progress lives between runs, `prefs.db` in the save
// folder. PlayerPrefs hands it values as they change; the end of each frame hands the frame over
// to the store's writer thread, which commits it whole (frames that queued up while the disk was
// slow go in one transaction, each key's newest value), so no frame ever waits for the disk and a
// crash loses only frames not yet committed, never part of one. A commit the disk refuses (full,
// failing, a constraint) is rolled back whole and its changes wait in memory with every later
// frame's, tried again with a growing pause until a commit goes through. A damaged file is moved
// aside, never overwritten, and the game goes on from its newest good backup (prefs_backup.h), or
// starts fresh when there is none, with a message naming the files.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "platform/pending_pref_changes.h"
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

// How the writer tries again after a commit failed: the first pause, doubled after each failure
// up to the longest.
struct PrefsRetrySchedule {
  std::chrono::milliseconds first = std::chrono::milliseconds(100);
  std::chrono::milliseconds longest = std::chrono::seconds(2);
};

// How the frames' changes are grouped into commits: a frame's changes wait (merged with the next
// frames', each key's newest value) until `longestHold` seconds of the clock have passed since the
// last hand-over, unless a change touches a key `atOnce` names (money, a purchase, a level), which
// takes the frame and everything held to the writer at its end. A hold of 0 hands every frame over.
struct PrefsCommitGrouping {
  double longestHold = 0;
  std::function<bool(std::string_view key)> atOnce;
  std::function<double()> clock;  ///< seconds; null: the steady wall clock
};

struct PrefsOpenOptions {
  // A copy at start-up (when the save changed since the newest one). Off for a run that only
  // reads or replaces the save: an export or an import is no session to keep a copy of.
  bool startUpBackup = true;
  std::string stageKey;  ///< the saved key of the store's stage: a save with a lower one holds less
};

struct PrefsOpenResult {
  std::unique_ptr<SqlitePrefsStore> store;
  std::map<std::string, PrefValue, std::less<>> values;  ///< everything saved, for PlayerPrefs::Attach
  std::string warning;  ///< non-empty when a damaged save was moved aside: names both files
  bool restoredFromBackup = false;  ///< the damaged, empty or missing save was replaced by its newest good backup
  int droppedRows = 0;  ///< values that failed their checksum: dropped, and taken from a backup where one holds them
};

// What it does:  typed int/float rows in one table, WAL journal, frames committed whole on a
//                writer thread of its own, prepared statements kept for the life of the store,
//                damaged files moved aside, backups taken and the log folded back into the file
//                off the game's thread (the writer, WalCheckpointer), failed commits retried.
// What it doesn't: share a save between two running games (a second writer sees SQLITE_BUSY and
//                waits its turn through the retries), migrate other schema versions.
class SqlitePrefsStore : public PrefsBackend {
 public:
  // Creates the folder (and its parents) if missing. Throws PrefsError naming the path and the
  // reason when the folder cannot be made or no database can be opened there. A save that is
  // damaged, or empty or missing beside backups, goes on from the newest backup that reads clean.
  static PrefsOpenResult Open(const std::filesystem::path& saveDir, const PrefsOpenOptions& options = {});

  ~SqlitePrefsStore() override;  // commits everything handed over, closes

  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  void Write(const std::string& key, const PrefValue& value) override;
  void Delete(const std::string& key) override;
  void DeleteAll() override;
  void Commit() override;  ///< hands the frames' changes to the writer as grouping() says; never waits for the disk
  // Hands over whatever the grouping holds, waits until the writer has tried to commit every
  // frame, then logs what it reported. For a caller that reads the file next, and for tests.
  void Flush();
  // Waits for the frames handed over only: what the grouping holds stays held (for tests).
  void WaitForWriter();
  // The game thread's; change it between frames.
  PrefsCommitGrouping& grouping() { return grouping_; }
  // Hands over the last frame, gives a save that is behind one last try, and stops the writer.
  // True when the file holds every change; false (and an error in the log) when some are lost.
  bool Close();

  // Some changes are not in the file: the last commit failed and no retry has gone through yet.
  bool behind() const { return behind_; }
  // Called on the game's thread (from Commit and Flush) when saving starts failing (true) and
  // when it works again (false).
  std::function<void(bool failing)> onSavingChanged;
  // Change it only after Flush(), like the backup schedule.
  PrefsRetrySchedule& retries() { return retries_; }

  std::filesystem::path path() const { return path_; }
  // Change the schedule only after Flush(): the writer reads it after each commit.
  PrefsBackupSchedule& backups() { return backups_; }
#if GROCER_WEB
  // The browser build commits the frames waiting (and copies the save out to the browser's
  // storage) this long after the first of them; a refused commit is tried again as long after.
  std::chrono::milliseconds& writeBackDelay() { return writeBackDelay_; }
#endif

 private:
  SqlitePrefsStore(sqlite3* db, std::filesystem::path path, bool writeAheadLog);
  void StartBackgroundCheckpoints();
  // The writer thread: commits the frames handed over, oldest first, until the store closes.
  void RunWriter();
  bool CommitChanges(const PendingPrefChanges& changes);     // false: rolled back, nothing written
  bool Step(sqlite3_stmt* statement, const char* doing);     // false (and rolled back) on error
  void Fail(const char* doing, const std::string& message);  // rolls back; logs the first of a run
  void TellSavingChanged();                                  // the game's thread: onSavingChanged when behind_ flipped
  void HandOver();                                           // the game's thread: held_ goes to the writer
  double Now() const;
  void Touched(std::string_view key) {
    if (grouping_.atOnce && grouping_.atOnce(key)) atOnceHeld_ = true;
  }

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::string failure_;  ///< writer's: why the last commit failed; empty while commits go through
  std::unique_ptr<WalCheckpointer> checkpointer_;  ///< null without a write-ahead log
  PrefsBackupSchedule backups_;  ///< the writer's once it runs
  PrefsRetrySchedule retries_;   ///< the writer's once it runs

  PendingPrefChanges frame_;  ///< the game thread's: this frame's changes so far
  PendingPrefChanges held_;   ///< the game thread's: whole frames the grouping holds back
  PrefsCommitGrouping grouping_;
  bool atOnceHeld_ = false;     ///< frame_ or held_ has a change to be committed at the frame's end
  bool handedOverYet_ = false;  ///< false until the first hand-over, which is never held
  double lastHandOver_ = 0;     ///< on Now()'s clock
  std::mutex handOverMutex_;
  std::condition_variable frameHandedOver_;
  std::condition_variable framesCommitted_;
  PendingPrefChanges handedOver_;  ///< the frames waiting for the writer (failed ones too), merged
  uint64_t framesHandedOver_ = 0;
  uint64_t framesTried_ = 0;  ///< the writer has tried to commit the frames up to this one
  std::atomic<bool> behind_ = false;
  bool toldFailing_ = false;  ///< the game thread's: what onSavingChanged last said
  bool closing_ = false;
  bool closed_ = false;
#if GROCER_WEB
  std::chrono::milliseconds writeBackDelay_{3000};
  std::chrono::steady_clock::time_point writeBackDue_;
#endif
  std::thread writer_;  ///< last: starts once everything above exists
};

// $XDG_DATA_HOME/grocer, else $HOME/.local/share/grocer, else ./save.
std::filesystem::path DefaultSaveDir();

}  // namespace grocer
