// PrefsBackups: the last three good copies of the player's save, prefs.db.backup-1 (newest) to
// prefs.db.backup-3, taken with SQLite's online backup API when the game starts and every few
// minutes of play. When prefs.db is found damaged the newest copy that still reads clean takes
// its place, so months of play are never lost to one bad file.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

struct sqlite3;

namespace grocer {

constexpr int kPrefsBackupCount = 3;

// prefs.db -> prefs.db.backup-N, N from 1 (newest) to kPrefsBackupCount.
std::filesystem::path PrefsBackupPath(const std::filesystem::path& savePath, int n);

// Copies the open save `db` (no transaction open) into a new backup-1, shifting the older copies
// down and dropping the oldest. Writes only the backup files; false (and one log line) on failure.
bool TakePrefsBackup(sqlite3* db, const std::filesystem::path& savePath);

// Puts the newest backup for which `readsClean(file)` holds in place of the (moved aside, so
// absent) save at `savePath`. Returns the backup used, or nothing when none reads clean, in which
// case `savePath` is left absent.
std::optional<std::filesystem::path> RestoreNewestPrefsBackup(
    const std::filesystem::path& savePath, const std::function<bool(const std::filesystem::path&)>& readsClean);

// When the store takes its backups: once at start-up, then after a commit when `interval` of play
// has passed and the save has changed since the last copy.
class PrefsBackupSchedule {
 public:
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds interval = std::chrono::minutes(5);

  // A backup at start-up, when the save holds anything (an empty save would push out good copies).
  void AtStart(sqlite3* db, const std::filesystem::path& savePath, bool saveIsEmpty);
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
