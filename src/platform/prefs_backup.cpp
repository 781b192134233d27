#include "platform/prefs_backup.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "platform/log.h"

namespace grocer {

namespace {

std::filesystem::path BackupPathWithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  return std::filesystem::path(path.string() + suffix);
}

void RemoveWithSidecars(const std::filesystem::path& path) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(BackupPathWithSuffix(path, suffix), ec);
}

// The whole database into a fresh file. The copy needs no syncing of its own: a copy cut short
// by a crash fails the check RestoreNewestPrefsBackup makes and is passed over.
bool CopyDatabase(sqlite3* source, const std::filesystem::path& target, std::string& error) {
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(copy, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    if (!backup) {
      rc = sqlite3_errcode(copy);
    } else {
      rc = sqlite3_backup_step(backup, -1);
      int finish = sqlite3_backup_finish(backup);
      if (rc == SQLITE_DONE) rc = finish;
    }
  }
  // A rollback journal, not the save's write-ahead log: a copy read later needs no -shm beside it.
  if (rc == SQLITE_OK) rc = sqlite3_exec(copy, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) error = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc);
  // Closing folds what is left of its log into the file.
  if (sqlite3_close(copy) != SQLITE_OK && rc == SQLITE_OK) {
    error = "it cannot be closed";
    rc = SQLITE_ERROR;
  }
  return rc == SQLITE_OK;
}

constexpr const char* kHoldingSql = "SELECT count(*), (SELECT int_value FROM prefs WHERE key = ?1) FROM prefs";

// What a save holds; nothing for a file that does not read.
std::optional<PrefsHolding> HoldingOf(sqlite3* db, const std::string& stageKey) {
  sqlite3_stmt* query = nullptr;
  std::optional<PrefsHolding> holding;
  if (sqlite3_prepare_v2(db, kHoldingSql, -1, &query, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(query, 1, stageKey.data(), static_cast<int>(stageKey.size()), SQLITE_STATIC);
    if (sqlite3_step(query) == SQLITE_ROW)
      holding = PrefsHolding{sqlite3_column_int64(query, 0), sqlite3_column_int64(query, 1)};
  }
  sqlite3_finalize(query);
  return holding;
}

std::optional<PrefsHolding> HoldingOf(const std::filesystem::path& file, const std::string& stageKey) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  sqlite3* db = OpenPrefsBackupToRead(file);
  if (!db) return std::nullopt;
  std::optional<PrefsHolding> holding = HoldingOf(db, stageKey);
  sqlite3_close(db);
  return holding;
}

// The oldest copy is about to make room for `fresh`: it stays as the kept copy when it holds more.
void KeepOldestIfFuller(const std::filesystem::path& savePath, const PrefsHolding& fresh, const std::string& stageKey) {
  const std::filesystem::path oldest = PrefsBackupPath(savePath, kPrefsBackupCount);
  std::optional<PrefsHolding> old = HoldingOf(oldest, stageKey);
  if (!old || !fresh.LessThan(*old)) return;
  const std::filesystem::path kept = PrefsKeptBackupPath(savePath);
  std::optional<PrefsHolding> already = HoldingOf(kept, stageKey);
  if (already && old->LessThan(*already)) return;
  std::error_code ec;
  std::filesystem::rename(oldest, kept, ec);
  if (ec)
    Log::Warning("Cannot keep the backup \"" + oldest.string() + "\" as \"" + kept.string() + "\": " + ec.message());
  else
    Log::Info("The backup \"" + oldest.string() + "\" holds more than the save now backed up; it is kept as \"" +
              kept.string() + "\"");
}

}  // namespace

sqlite3* OpenPrefsBackupToRead(const std::filesystem::path& file) {
  // As a URI, "immutable": no locks, no log, nothing created. The path's own ?, # and % escaped.
  std::string uri = "file:";
  for (char c : std::filesystem::absolute(file).string()) {
    if (c == '?' || c == '#' || c == '%') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) return db;
  sqlite3_close(db);
  return nullptr;
}

std::filesystem::path PrefsKeptBackupPath(const std::filesystem::path& savePath) {
  return BackupPathWithSuffix(savePath, ".backup-kept");
}

bool HasPrefsBackup(const std::filesystem::path& savePath) {
  std::error_code ec;
  for (int n = 1; n <= kPrefsBackupCount; ++n)
    if (std::filesystem::is_regular_file(PrefsBackupPath(savePath, n), ec)) return true;
  return std::filesystem::is_regular_file(PrefsKeptBackupPath(savePath), ec);
}

std::filesystem::path PrefsBackupPath(const std::filesystem::path& savePath, int n) {
  return BackupPathWithSuffix(savePath, ".backup-" + std::to_string(n));
}

bool TakePrefsBackup(sqlite3* db, const std::filesystem::path& savePath, const std::string& stageKey) {
  std::filesystem::path fresh = BackupPathWithSuffix(savePath, ".backup-new");
  RemoveWithSidecars(fresh);
  std::string error;
  if (!CopyDatabase(db, fresh, error)) {
    RemoveWithSidecars(fresh);
    Log::Warning("Cannot back up the saved progress to \"" + fresh.string() + "\": " + error);
    return false;
  }
  // Renames only, oldest first: at any moment every backup-N present is a whole copy.
  if (std::optional<PrefsHolding> fresh = HoldingOf(db, stageKey)) KeepOldestIfFuller(savePath, *fresh, stageKey);
  std::error_code ec;
  std::filesystem::remove(PrefsBackupPath(savePath, kPrefsBackupCount), ec);
  for (int n = kPrefsBackupCount - 1; n >= 1; --n) {
    std::filesystem::path from = PrefsBackupPath(savePath, n);
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, PrefsBackupPath(savePath, n + 1), ec);
  }
  std::filesystem::rename(fresh, PrefsBackupPath(savePath, 1), ec);
  if (ec) {
    RemoveWithSidecars(fresh);
    Log::Warning("Cannot back up the saved progress to \"" + PrefsBackupPath(savePath, 1).string() + "\": " + ec.message());
    return false;
  }
  return true;
}

std::optional<std::filesystem::path> RestoreNewestPrefsBackup(
    const std::filesystem::path& savePath, const std::function<bool(const std::filesystem::path&)>& readsClean) {
  for (int n = 1; n <= kPrefsBackupCount + 1; ++n) {
    std::filesystem::path backup =
        n <= kPrefsBackupCount ? PrefsBackupPath(savePath, n) : PrefsKeptBackupPath(savePath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(backup, ec)) continue;
    // The backup itself stays as it is: the check runs on the copy that becomes the save.
    RemoveWithSidecars(savePath);
    if (!std::filesystem::copy_file(backup, savePath, ec) || !readsClean(savePath)) {
      Log::Warning("The backup \"" + backup.string() + "\" of the saved progress " +
                   (ec ? "cannot be copied: " + ec.message() : std::string("is damaged too")) + "; it is passed over");
      RemoveWithSidecars(savePath);
      continue;
    }
    return backup;
  }
  return std::nullopt;
}

void PrefsBackupSchedule::AtStart(sqlite3* db, const std::filesystem::path& savePath, bool takeOne) {
  if (takeOne) {
    Take(db, savePath);
    return;
  }
  last_ = Clock::now();
  changesAtLast_ = sqlite3_total_changes64(db);
}

void PrefsBackupSchedule::AfterCommit(sqlite3* db, const std::filesystem::path& savePath) {
  if (Clock::now() - last_ < interval) return;
  if (sqlite3_total_changes64(db) == changesAtLast_) return;
  Take(db, savePath);
}

void PrefsBackupSchedule::Take(sqlite3* db, const std::filesystem::path& savePath) {
  // A failed copy is not tried again every frame: the next try waits a whole interval too.
  last_ = Clock::now();
  changesAtLast_ = sqlite3_total_changes64(db);
  if (TakePrefsBackup(db, savePath, stageKey)) ++taken_;
}

}  // namespace grocer
