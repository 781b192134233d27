// PrefsBackups: the last three good copies of the player's save, prefs.db.backup-1 (newest) to
// prefs.db.backup-3, taken with SQLite's online backup API when the game starts (if the save
// changed since the newest copy) and every few minutes of play. When prefs.db is found damaged,
// empty or gone, the newest copy that still reads clean takes its place, so months of play are
// never lost to one bad file. A copy that holds more than the new one (more keys, a later stage)
// is never rotated away for it: it stays as prefs.db.backup-kept.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;

namespace grocer {

constexpr int kPrefsBackupCount = 3;

// prefs.db -> prefs.db.backup-N, N from 1 (newest) to kPrefsBackupCount.
std::filesystem::path PrefsBackupPath(const std::filesystem::path& savePath, int n);
// prefs.db -> prefs.db.backup-kept: the fullest copy the rotation pushed out for one holding less.
std::filesystem::path PrefsKeptBackupPath(const std::filesystem::path& savePath);
// Any backup file beside the save.
bool HasPrefsBackup(const std::filesystem::path& savePath);
// A read-only look at a backup file that leaves nothing beside it (no -wal, no -shm): the copies
// are whole files, their logs folded in. Null when it does not open; the caller closes it.
sqlite3* OpenPrefsBackupToRead(const std::filesystem::path& file);

// How much a save holds: its number of keys and its stage (the int under the stage key, 0 if none).
struct PrefsHolding {
  long long keys = 0;
  long long stage = 0;
  bool LessThan(const PrefsHolding& other) const { return keys < other.keys || stage < other.stage; }
};

// Copies the open save `db` (no transaction open) into a new backup-1, shifting the older copies
// down. The oldest is dropped, unless it holds more than the new copy (`stageKey` names the stage):
// then it becomes the kept copy, replacing a kept copy that holds less than it. Writes only the
// backup files; false (and one log line) on failure.
bool TakePrefsBackup(sqlite3* db, const std::filesystem::path& savePath, const std::string& stageKey = "");

// Puts the newest backup for which `readsClean(file)` holds (backup-1 to -3, then the kept copy)
// in place of the (moved aside, so absent) save at `savePath`. Returns the backup used, or nothing
// when none reads clean, in which case `savePath` is left absent.
std::optional<std::filesystem::path> RestoreNewestPrefsBackup(
    const std::filesystem::path& savePath, const std::function<bool(const std::filesystem::path&)>& readsClean);

// When the store takes its backups: at start-up when asked, then after a commit when `interval`
// of play has passed and the save has changed since the last copy.
class PrefsBackupSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds interval = std::chrono::minutes(5);
  std::string stageKey;  ///< the saved key of the store's stage, for TakePrefsBackup

  // The start of the schedule, with a copy now when `takeOne` (the caller decides: never of an
  // empty save, nor of one the newest copy already holds).
  void AtStart(sqlite3* db, const std::filesystem::path& savePath, bool takeOne);
  // Called after each successful commit.
  void AfterCommit(sqlite3* db, const std::filesystem::path& savePath);
  int taken() const { return taken_; }

 private:
  void Take(sqlite3* db, const std::filesystem::path& savePath);
  Clock::time_point last_ = Clock::now();
  std::int64_t changesAtLast_ = -1;  ///< sqlite3_total_changes64 when the last copy was taken
  int taken_ = 0;
};

}  // namespace grocer
