#include "platform/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>  // std::size
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/crc32.h"
#include "platform/log.h"
#include "platform/save_access.h"
#include "platform/wal_checkpointer.h"
#include "platform/web/web_storage.h"

namespace grocer {

// ---------------------------------------------------------------------------------------------
// Index
//   1. Opening: checking an existing file before anything is written to it
//   2. Moving a damaged save aside
//   3. SqlitePrefsStore: one transaction per frame
//   4. DefaultSaveDir
// ---------------------------------------------------------------------------------------------

namespace {

constexpr int kSchemaVersion = 2;
constexpr int kFirstVersionWithChecksums = 2;  ///< saves of version 1 get theirs when opened
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
// A second copy of the game holding the write lock makes us wait this long before we give up on
// saving; a frame must not stall for longer.
constexpr int kBusyTimeoutMilliseconds = 100;
// The log is folded back into the file once it holds this many pages (SQLite's own default).
constexpr int kCheckpointPages = 1000;
// The log only starts over once a checkpoint has caught up between two commits; frames that come
// faster than the disk syncs (a headless run) never leave that moment. Past this many pages the
// commit folds the last frames back itself, as SQLite would, so the log stops growing.
constexpr int kCatchUpPages = 8 * kCheckpointPages;

// Floats are kept as their 32-bit pattern: a REAL column would turn -0 into 0 and NaN into NULL.
// Each row carries the CRC-32 of its key, type and value (RowChecksum), so a flipped bit that
// leaves the file well-formed is still found.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"  // 0 int, 1 float
    " int_value INTEGER,"
    " float_bits INTEGER,"
    " crc INTEGER"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 2;";

// The store's writes. The checks prepare them too, so a table they cannot write is found before
// the game starts, not at its first save.
constexpr const char* kUpsertSql =
    "INSERT OR REPLACE INTO prefs (key, type, int_value, float_bits, crc) VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

// The columns kCreateSchema makes, in order.
struct ExpectedColumn {
  const char* name;
  const char* type;
  bool primaryKey;
};
constexpr ExpectedColumn kColumns[] = {{"key", "TEXT", true},
                                       {"type", "INTEGER", false},
                                       {"int_value", "INTEGER", false},
                                       {"float_bits", "INTEGER", false},
                                       {"crc", "INTEGER", false}};
constexpr size_t ColumnsOfVersion(int version) { return version >= kFirstVersionWithChecksums ? 5 : 4; }

// The checksum of one row, over the key's bytes, the type and the stored value (int_value for an
// int, float_bits for a float), each number as 8 bytes, least significant first.
uint32_t RowChecksum(std::string_view key, int64_t type, int64_t stored) {
  char numbers[16];
  for (int i = 0; i < 8; ++i) {
    numbers[i] = static_cast<char>((static_cast<uint64_t>(type) >> (8 * i)) & 0xff);
    numbers[8 + i] = static_cast<char>((static_cast<uint64_t>(stored) >> (8 * i)) & 0xff);
  }
  return Crc32(std::string_view(numbers, sizeof numbers), Crc32(key));
}

// Binds one row to kUpsertSql, its checksum with it. The key is not copied: it must outlive the step.
void BindRow(sqlite3_stmt* upsert, const std::string& key, const PrefValue& value) {
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value.type == PrefValue::Type::Int) {
    sqlite3_bind_int(upsert, 2, kTypeInt);
    sqlite3_bind_int(upsert, 3, value.i);
    sqlite3_bind_null(upsert, 4);
    sqlite3_bind_int64(upsert, 5, RowChecksum(key, kTypeInt, value.i));
  } else {
    const uint32_t bits = std::bit_cast<uint32_t>(value.f);
    sqlite3_bind_int(upsert, 2, kTypeFloat);
    sqlite3_bind_null(upsert, 3);
    sqlite3_bind_int64(upsert, 4, bits);
    sqlite3_bind_int64(upsert, 5, RowChecksum(key, kTypeFloat, bits));
  }
}

// The first bytes of every SQLite database file.
constexpr char kSqliteMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes

std::string QuotedStorePath(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Finalizes on every way out of a check.
struct Statement {
  sqlite3_stmt* statement = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(statement); }
};

// ---------------------------------------------------------------------------------------------
// 1. Opening
// ---------------------------------------------------------------------------------------------

enum class Verdict { Healthy, Damaged, Failed };

struct Inspection {
  Verdict verdict = Verdict::Healthy;
  std::string reason;
  bool empty = false;  ///< a new or zero-length file: the table still has to be made
  int version = kSchemaVersion;
  std::vector<std::string> badRows;  ///< keys of the rows that failed their checksum (left out of the values)
};

Inspection WithVerdict(Verdict verdict, std::string reason) {
  Inspection inspection;
  inspection.verdict = verdict;
  inspection.reason = std::move(reason);
  return inspection;
}

Inspection Damaged(std::string reason) { return WithVerdict(Verdict::Damaged, std::move(reason)); }

// A SQLite error while checking is damage only when SQLite says the file itself is bad; a busy
// lock or a failing disk is not a reason to move a player's save away.
Inspection FromError(sqlite3* db, int rc, const std::string& doing) {
  std::string reason = doing + ": " + sqlite3_errmsg(db);
  if ((rc & 0xff) == SQLITE_NOTADB) reason = "it is not a SQLite database";
  // A header naming a file format SQLite does not have is a damaged header, not a failing disk.
  const bool badFormat = std::string_view(sqlite3_errmsg(db)) == "unsupported file format";
  return WithVerdict(IsDamage(rc) || badFormat ? Verdict::Damaged : Verdict::Failed, reason);
}

sqlite3* OpenConnection(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw PrefsError("Cannot open the saved progress " + QuotedStorePath(path) + ": " + reason);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
  // Until the file is known to be good, nothing may write to it: not our statements, and not the
  // checkpoint SQLite runs when the last connection closes.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
  return db;
}

// SQLite reads a file of exactly one byte as an empty database (a work-around for an old file
// system), and would write a new store over it. So any file with bytes in it must start as a
// database does. A file that cannot be read here is left to SQLite to report.
Inspection CheckHeader(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  char head[sizeof kSqliteMagic] = {};
  in.read(head, sizeof head);
  if (in.gcount() == static_cast<std::streamsize>(sizeof head) && std::memcmp(head, kSqliteMagic, sizeof head) == 0)
    return {};
  return Damaged("it is not a SQLite database");
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// "prefs" must be the plain table this game makes: a view, a virtual table, a table without the
// key as primary key (every write would add a row) or with other columns cannot hold the save.
Inspection CheckTable(sqlite3* db, int version) {
  {
    Statement what;
    int rc = sqlite3_prepare_v2(db, "SELECT type, sql FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", -1,
                                &what.statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(what.statement);
    if (rc == SQLITE_DONE) return Damaged("it has no \"prefs\" table");
    if (rc != SQLITE_ROW) return FromError(db, rc, "reading the schema");
    std::string type = ColumnText(what.statement, 0);
    if (type != "table") return Damaged("its \"prefs\" is a " + type + ", not a table");
    if (Lower(ColumnText(what.statement, 1)).starts_with("create virtual"))
      return Damaged("its \"prefs\" is a virtual table, not a plain table");
  }
  {
    Statement columns;
    int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk, hidden FROM pragma_table_xinfo('prefs')", -1,
                                &columns.statement, nullptr);
    if (rc != SQLITE_OK) return FromError(db, rc, "reading the table's columns");
    size_t index = 0;
    const size_t count = ColumnsOfVersion(version);
    const std::string expected =
        std::string("key TEXT PRIMARY KEY, type INTEGER, int_value INTEGER, float_bits INTEGER") +
        (count > 4 ? ", crc INTEGER" : "");
    auto wrong = [&](const std::string& found) {
      return Damaged("its \"prefs\" table has the wrong columns (" + found + "; this game writes " + expected + ")");
    };
    while ((rc = sqlite3_step(columns.statement)) == SQLITE_ROW) {
      std::string name = ColumnText(columns.statement, 0);
      std::string type = ColumnText(columns.statement, 1);
      bool primaryKey = sqlite3_column_int(columns.statement, 2) != 0;
      bool generated = sqlite3_column_int(columns.statement, 3) != 0;
      if (index >= count) return wrong("an extra column \"" + name + "\"");
      const ExpectedColumn& want = kColumns[index++];
      if (Lower(name) != want.name || Lower(type) != Lower(want.type) || primaryKey != want.primaryKey || generated)
        return wrong("column " + std::to_string(index) + " is \"" + name + "\" " + type + (primaryKey ? " PRIMARY KEY" : "") +
                     (generated ? " GENERATED" : ""));
    }
    if (rc != SQLITE_DONE) return FromError(db, rc, "reading the table's columns");
    if (index != count) return wrong("only " + std::to_string(index) + " columns");
  }
  // Preparing writes nothing; it finds what the checks above do not name (a column default that
  // cannot be evaluated, say).
  // (A save of version 1 gets its checksum column before its first write.)
  for (const char* sql : {kUpsertSql, kDeleteSql, kDeleteAllSql}) {
    if (sql == kUpsertSql && version < kFirstVersionWithChecksums) continue;
    Statement write;
    int rc = sqlite3_prepare_v2(db, sql, -1, &write.statement, nullptr);
    if (rc == SQLITE_OK) continue;
    if (IsDamage(rc)) return FromError(db, rc, "checking the table");
    return Damaged(std::string("its \"prefs\" table cannot be written (") + sqlite3_errmsg(db) + ")");
  }
  return {};
}

// Reads every saved value, checking the file on the way. Writes nothing.
Inspection Inspect(sqlite3* db, std::map<std::string, PrefValue, std::less<>>& values) {
  values.clear();
  {
    Statement check;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check.statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.statement);
    if (rc != SQLITE_ROW) return FromError(db, rc, "checking the file");
    const char* result = reinterpret_cast<const char*>(sqlite3_column_text(check.statement, 0));
    std::string text = result ? result : "";
    for (char& c : text)
      if (c == '\n') c = ' ';
    if (text != "ok") return Damaged("the integrity check failed (" + text + ")");
  }

  int version = 0;
  int objects = 0;
  {
    Statement query;
    int rc = sqlite3_prepare_v2(db, "SELECT (SELECT user_version FROM pragma_user_version), "
                                    "(SELECT count(*) FROM sqlite_schema)",
                                -1, &query.statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(query.statement);
    if (rc != SQLITE_ROW) return FromError(db, rc, "reading the schema");
    version = sqlite3_column_int(query.statement, 0);
    objects = sqlite3_column_int(query.statement, 1);
  }
  if (version == 0 && objects == 0) {
    Inspection blank;
    blank.empty = true;
    return blank;
  }
  if (version == 0) return Damaged("it holds another program's tables, not this game's saved progress");
  if (version < 1 || version > kSchemaVersion)
    return Damaged("it has schema version " + std::to_string(version) + ", this game reads versions 1 to " +
                   std::to_string(kSchemaVersion));
  if (Inspection table = CheckTable(db, version); table.verdict != Verdict::Healthy) return table;
  const bool checksums = version >= kFirstVersionWithChecksums;
  Inspection healthy;
  healthy.version = version;

  Statement rows;
  int rc = sqlite3_prepare_v2(db,
                              checksums ? "SELECT key, type, int_value, float_bits, crc FROM prefs"
                                        : "SELECT key, type, int_value, float_bits FROM prefs",
                              -1, &rows.statement, nullptr);
  if (rc != SQLITE_OK) {
    if (IsDamage(rc)) return FromError(db, rc, "reading the values");
    return Damaged(std::string("its table is not the one this game writes (") + sqlite3_errmsg(db) + ")");
  }
  int row = 0;
  while ((rc = sqlite3_step(rows.statement)) == SQLITE_ROW) {
    ++row;
    sqlite3_stmt* s = rows.statement;
    std::string where = "row " + std::to_string(row);
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return Damaged(where + " has no text key");
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    where += " (key \"" + key + "\")";
    int type = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int(s, 1) : -1;
    int column = type == kTypeInt ? 2 : 3;
    // A row whose checksum fails is left out, whatever else is wrong with it: its key comes back
    // from a backup (Open), the rest of the save stays.
    if (checksums &&
        (sqlite3_column_type(s, 4) != SQLITE_INTEGER ||
         sqlite3_column_int64(s, 4) != RowChecksum(key, sqlite3_column_int64(s, 1), sqlite3_column_int64(s, column)))) {
      healthy.badRows.push_back(key);
      continue;
    }
    if (type != kTypeInt && type != kTypeFloat) return Damaged(where + " has an unknown type");
    if (sqlite3_column_type(s, column) != SQLITE_INTEGER) return Damaged(where + " has no value");
    sqlite3_int64 stored = sqlite3_column_int64(s, column);
    PrefValue value;
    if (type == kTypeInt) {
      if (stored < std::numeric_limits<int32_t>::min() || stored > std::numeric_limits<int32_t>::max())
        return Damaged(where + " holds an int out of 32-bit range");
      value = {PrefValue::Type::Int, static_cast<int>(stored), 0};
    } else {
      if (stored < 0 || stored > std::numeric_limits<uint32_t>::max())
        return Damaged(where + " holds a float pattern out of 32-bit range");
      value = {PrefValue::Type::Float, 0, std::bit_cast<float>(static_cast<uint32_t>(stored))};
    }
    values.emplace(std::move(key), value);
  }
  if (rc != SQLITE_DONE) return FromError(db, rc, "reading row " + std::to_string(row + 1));
  return healthy;
}

// The file passed its checks: allow writing, switch to WAL and make the table if it is new.
// Returns whether the store runs with a write-ahead log.
bool Prepare(sqlite3* db, const std::filesystem::path& path, bool empty) {
  auto exec = [&](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw PrefsError("Cannot set up the saved progress " + QuotedStorePath(path) + ": " + sqlite3_errmsg(db));
  };
  exec("PRAGMA query_only = 0");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::string journal;
#if GROCER_WEB
  // The browser's copy of the folder is written back whole, file by file: one file, no log
  // beside it that grows between checkpoints.
  const char* journalMode = "PRAGMA journal_mode = DELETE";
  const std::string wanted = "delete";
#else
  const char* journalMode = "PRAGMA journal_mode = WAL";
  const std::string wanted = "wal";
#endif
  {
    Statement mode;
    if (sqlite3_prepare_v2(db, journalMode, -1, &mode.statement, nullptr) == SQLITE_OK &&
        sqlite3_step(mode.statement) == SQLITE_ROW)
      if (const unsigned char* text = sqlite3_column_text(mode.statement, 0)) journal = reinterpret_cast<const char*>(text);
  }
  if (journal != wanted)
    Log::Warning("Saved progress " + QuotedStorePath(path) +
                 " cannot use a write-ahead log on this disk; saving is slower but still safe");

  // With WAL, NORMAL keeps the store consistent through a crash and only syncs at checkpoints.
  exec("PRAGMA synchronous = NORMAL");
  if (empty) {
    exec("BEGIN IMMEDIATE");
    exec(kCreateSchema);
    exec("COMMIT");
  }
  return journal == "wal";
}

// Every row written again, with its checksum, in one transaction: a save of version 1 moving to
// checksums, or a save whose failed rows were dropped (their keys taken from backups). The whole
// table is cleared first, so a bad row goes even where it no longer sorts under its key.
void RewriteRows(sqlite3* db, const std::filesystem::path& path,
                 const std::map<std::string, PrefValue, std::less<>>& values, bool addChecksumColumn) {
  auto fail = [&](const std::string& doing) {
    std::string reason = sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw PrefsError("Cannot " + doing + " in the saved progress " + QuotedStorePath(path) + ": " + reason);
  };
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail("start rewriting the values");
  if (addChecksumColumn && sqlite3_exec(db, "ALTER TABLE prefs ADD COLUMN crc INTEGER; PRAGMA user_version = 2;",
                                        nullptr, nullptr, nullptr) != SQLITE_OK)
    fail("add checksums");
  if (sqlite3_exec(db, kDeleteAllSql, nullptr, nullptr, nullptr) != SQLITE_OK) fail("rewrite the values");
  Statement upsert;
  if (sqlite3_prepare_v2(db, kUpsertSql, -1, &upsert.statement, nullptr) != SQLITE_OK) fail("rewrite the values");
  for (const auto& [key, value] : values) {
    BindRow(upsert.statement, key, value);
    int rc = sqlite3_step(upsert.statement);
    sqlite3_reset(upsert.statement);
    if (rc != SQLITE_DONE) fail("rewrite the value \"" + key + "\"");
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail("rewrite the values");
}

// ---------------------------------------------------------------------------------------------
// 2. Moving a damaged save aside
// ---------------------------------------------------------------------------------------------

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path SiblingWithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  return std::filesystem::path(path.string() + suffix);
}

// prefs.db -> prefs.db.damaged-YYYYMMDD-HHMMSS (-2, -3, ... if taken): a name free for the file
// and its -wal and -shm.
std::filesystem::path DamagedCopyPath(const std::filesystem::path& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path.string() + ".damaged-" + stamp;
  std::filesystem::path target = base;
  for (int n = 2;
       Exists(target) || Exists(SiblingWithSuffix(target, "-wal")) || Exists(SiblingWithSuffix(target, "-shm")); ++n)
    target = base + "-" + std::to_string(n);
  return target;
}

// A copy of the save as it is, with its log, before rows that failed their checksum are dropped
// from it: what was there stays to look at.
std::filesystem::path CopyAside(const std::filesystem::path& path) {
  std::filesystem::path target = DamagedCopyPath(path);
  for (const char* suffix : {"", "-wal"}) {
    std::filesystem::path from = SiblingWithSuffix(path, suffix);
    if (*suffix && !Exists(from)) continue;
    std::error_code ec;
    std::filesystem::copy_file(from, SiblingWithSuffix(target, suffix), ec);
    if (ec)
      throw PrefsError("Saved progress " + QuotedStorePath(path) + " has damaged values and cannot be copied to " +
                       QuotedStorePath(SiblingWithSuffix(target, suffix)) +
                       " before they are dropped: " + ec.message());
  }
  return target;
}

// prefs.db -> DamagedCopyPath, with its -wal and -shm, so the damaged copy still opens in SQLite
// tools exactly as it was.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
  std::filesystem::path target = DamagedCopyPath(path);
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (ec)
    throw PrefsError("Saved progress " + QuotedStorePath(path) + " is damaged and cannot be moved aside to " +
                     QuotedStorePath(target) + ": " + ec.message());
  // A write-ahead log left beside a new file would be replayed into it, so a log that cannot be
  // moved stops the game rather than mixing old pages into the fresh store.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path from = SiblingWithSuffix(path, suffix);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, SiblingWithSuffix(target, suffix), ec);
    if (ec)
      throw PrefsError("Saved progress " + QuotedStorePath(path) + " was damaged and moved to " +
                       QuotedStorePath(target) + ", but its " + suffix + " file cannot follow: " + ec.message());
  }
  return target;
}

// A backup put in place of a damaged save must pass every check the save itself does.
bool ReadsClean(const std::filesystem::path& path) {
  if (CheckHeader(path).verdict != Verdict::Healthy) return false;
  sqlite3* db = nullptr;
  try {
    db = OpenConnection(path);
  } catch (const PrefsError&) {
    return false;
  }
  std::map<std::string, PrefValue, std::less<>> values;
  Inspection inspection = Inspect(db, values);
  sqlite3_close(db);
  return inspection.verdict == Verdict::Healthy && !inspection.empty;
}

// A save file that was not there: the empty file opening it made goes again. A log left without
// its file would be replayed into the backup put in its place, so it is moved out of the way.
void RemoveSaveFiles(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  std::filesystem::remove(SiblingWithSuffix(path, "-shm"), ec);
  if (Exists(SiblingWithSuffix(path, "-wal")))
    std::filesystem::rename(SiblingWithSuffix(path, "-wal"), SiblingWithSuffix(path, ".orphaned-wal"), ec);
}

// The values of a backup file, or nothing when it does not read clean.
std::optional<std::map<std::string, PrefValue, std::less<>>> BackupValues(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || CheckHeader(path).verdict != Verdict::Healthy) return std::nullopt;
  sqlite3* db = OpenPrefsBackupToRead(path);
  if (!db) return std::nullopt;
  std::map<std::string, PrefValue, std::less<>> values;
  Inspection inspection = Inspect(db, values);
  sqlite3_close(db);
  if (inspection.verdict != Verdict::Healthy) return std::nullopt;
  return values;
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
  if (a.type != b.type) return false;
  return a.type == PrefValue::Type::Int ? a.i == b.i : std::bit_cast<uint32_t>(a.f) == std::bit_cast<uint32_t>(b.f);
}

bool SameValues(const std::map<std::string, PrefValue, std::less<>>& a,
                const std::map<std::string, PrefValue, std::less<>>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const auto& x, const auto& y) { return x.first == y.first && SameValue(x.second, y.second); });
}

// The newest backup holds the save as it is: a copy now would only push an older one out.
bool NewestBackupHolds(const std::filesystem::path& path, const std::map<std::string, PrefValue, std::less<>>& values) {
  std::optional<std::map<std::string, PrefValue, std::less<>>> newest = BackupValues(PrefsBackupPath(path, 1));
  return newest && SameValues(*newest, values);
}

// A key whose text lost a bit reads as another key of the same length, one byte apart.
bool OneByteApart(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t differ = 0;
  for (size_t i = 0; i < a.size() && differ < 2; ++i) differ += a[i] != b[i];
  return differ == 1;
}

// Rows that failed their checksum: each key (or, for a key whose own bytes flipped, the key of
// the save it is one byte away from) is taken from the newest backup that holds it valid.
// Returns the log's account of each row.
std::vector<std::string> TakeRowsFromBackups(const std::filesystem::path& path, const std::vector<std::string>& badRows,
                                             std::map<std::string, PrefValue, std::less<>>& values) {
  std::vector<std::optional<std::map<std::string, PrefValue, std::less<>>>> backups;
  std::vector<std::filesystem::path> files;
  for (int n = 1; n <= kPrefsBackupCount; ++n) files.push_back(PrefsBackupPath(path, n));
  files.push_back(PrefsKeptBackupPath(path));
  for (const std::filesystem::path& file : files) backups.push_back(BackupValues(file));
  std::vector<std::string> told;
  for (const std::string& bad : badRows) {
    std::string account =
        "the saved value \"" + bad + "\" in " + QuotedStorePath(path) + " fails its checksum and is dropped";
    bool found = false;
    for (size_t b = 0; b < backups.size() && !found; ++b) {
      if (!backups[b]) continue;
      for (const auto& [key, value] : *backups[b]) {
        if (values.contains(key) || (key != bad && !OneByteApart(key, bad))) continue;
        values.emplace(key, value);
        account += "; \"" + key + "\" is taken from the backup " + QuotedStorePath(files[b]);
        found = true;
      }
    }
    if (!found) account += "; no backup holds it";
    told.push_back(account);
  }
  return told;
}

// Rows that failed their checksum leave the values and their keys come from the backups, once
// the file as it was is copied aside (a failed copy stops the game before anything is written).
void DropFailedRows(const std::filesystem::path& path, const std::vector<std::string>& badRows,
                    PrefsOpenResult& result) {
  const std::filesystem::path copy = CopyAside(path);
  for (const std::string& account : TakeRowsFromBackups(path, badRows, result.values)) Log::Warning(account);
  result.droppedRows = static_cast<int>(badRows.size());
  result.warning = "Saved progress " + QuotedStorePath(path) + " had " + std::to_string(result.droppedRows) +
                   " damaged value(s); they were dropped and taken from its backups where they hold them. The file "
                   "as it was is kept as " +
                   QuotedStorePath(copy) + ".";
}

}  // namespace

PrefsOpenResult SqlitePrefsStore::Open(const std::filesystem::path& saveDir, const PrefsOpenOptions& options) {
  std::error_code ec;
  std::filesystem::create_directories(saveDir, ec);
  if (ec || !std::filesystem::is_directory(saveDir))
    throw PrefsError("Cannot use the save folder " + QuotedStorePath(saveDir) + ": " +
                     (ec ? ec.message() : std::string("it is not a folder")));

  PrefsOpenResult result;
  std::filesystem::path path = saveDir / "prefs.db";
  // A folder is nothing SQLite could have written: someone put it there, so it is not moved.
  if (std::filesystem::is_directory(path, ec))
    throw PrefsError("Cannot use the saved progress " + QuotedStorePath(path) + ": it is a folder, not a file");
  if (std::string problem = SaveAccessProblem(saveDir); !problem.empty()) throw PrefsError(problem);
  const bool existed = Exists(path);
  sqlite3* db = nullptr;
  Inspection inspection = CheckHeader(path);
  if (inspection.verdict == Verdict::Healthy) {
    db = OpenConnection(path);
    inspection = Inspect(db, result.values);
  }

  // A save that is gone or holds nothing (what a power cut or a full disk leaves) beside backups
  // is a lost save, not a new game: the newest good backup takes its place.
  const bool blank = inspection.verdict == Verdict::Healthy && inspection.empty && HasPrefsBackup(path);
  if (inspection.verdict == Verdict::Damaged || blank) {
    sqlite3_close(db);
    db = nullptr;
    std::string what = "was damaged (" + inspection.reason + ")";
    if (blank) what = existed ? "was empty" : "was missing";
    std::optional<std::filesystem::path> moved;
    if (existed) moved = MoveAside(path);
    else RemoveSaveFiles(path);  // what opening it made
    std::optional<std::filesystem::path> backup = RestoreNewestPrefsBackup(path, ReadsClean);
    result.restoredFromBackup = backup.has_value();
    result.warning = "Saved progress " + QuotedStorePath(path) + " " + what + "." +
                     (moved ? " It was kept as " + QuotedStorePath(*moved) + "." : std::string()) +
                     (backup ? " The game goes on from the backup " + QuotedStorePath(*backup) + "."
                             : " The game starts fresh with a new " + QuotedStorePath(path) + ".");
    Log::Warning(result.warning);
    db = OpenConnection(path);
    inspection = Inspect(db, result.values);
  }
  if (inspection.verdict != Verdict::Healthy) {
    sqlite3_close(db);
    throw PrefsError("Cannot read the saved progress " + QuotedStorePath(path) + ": " + inspection.reason);
  }

  bool writeAheadLog = false;
  try {
    if (!inspection.badRows.empty()) DropFailedRows(path, inspection.badRows, result);
    writeAheadLog = Prepare(db, path, inspection.empty);
    if (!inspection.empty && (inspection.version < kFirstVersionWithChecksums || !inspection.badRows.empty()))
      RewriteRows(db, path, result.values, inspection.version < kFirstVersionWithChecksums);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  result.store.reset(new SqlitePrefsStore(db, path, writeAheadLog));
  result.store->backups_.stageKey = options.stageKey;
  // An empty save would push out good copies.
  const bool backUp = options.startUpBackup && !result.values.empty() && !NewestBackupHolds(path, result.values);
  result.store->backups_.AtStart(db, path, backUp);
  return result;
}

// ---------------------------------------------------------------------------------------------
// 3. SqlitePrefsStore
// ---------------------------------------------------------------------------------------------

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, std::filesystem::path path, bool writeAheadLog)
    : db_(db), path_(std::move(path)) {
  std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, kUpsertSql},
      {&delete_, kDeleteSql},
      {&deleteAll_, kDeleteAllSql},
  };
  for (auto& [statement, sql] : statements) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK) continue;
    std::string reason = sqlite3_errmsg(db_);
    for (auto& [made, unused] : statements) sqlite3_finalize(*made);
    sqlite3_close(db_);
    throw PrefsError("Cannot prepare the saved progress " + QuotedStorePath(path_) + ": " + reason);
  }
  if (writeAheadLog) StartBackgroundCheckpoints();
#if GROCER_WEB
  // The browser build has no threads: the store commits on the game's own (Commit), and a hidden
  // or closing page has everything committed and written back at once.
  WebStorage::SetSaveNow([this] {
    Flush();
    WebStorage::WriteBack();
  });
#else
  // From here on only the writer uses the connection.
  writer_ = std::thread([this] { RunWriter(); });
#endif
}

// SQLite would checkpoint inside the commit that fills the log, syncing the disk in the middle of
// a commit. The commit hook (which replaces that automatic checkpoint) only asks a thread of our
// own to do it; past kCatchUpPages the writer folds the log back itself (no frame waits for it).
void SqlitePrefsStore::StartBackgroundCheckpoints() {
  checkpointer_ = std::make_unique<WalCheckpointer>(path_);
  sqlite3_wal_hook(
      db_,
      [](void* checkpointer, sqlite3* db, const char* name, int pages) {
        if (pages >= kCatchUpPages) sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        else if (pages >= kCheckpointPages) static_cast<WalCheckpointer*>(checkpointer)->Request();
        return SQLITE_OK;
      },
      checkpointer_.get());
}

SqlitePrefsStore::~SqlitePrefsStore() {
  Close();
  // The last connection to close folds the log back in; the checkpointer's closes first.
  sqlite3_wal_hook(db_, nullptr, nullptr);
  checkpointer_.reset();
  for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, delete_, deleteAll_})
    sqlite3_finalize(statement);
  sqlite3_close(db_);
}

bool SqlitePrefsStore::Close() {
  if (closed_) return !behind_;
  Commit();
  HandOver();  // nothing stays held at closing
  {
    std::lock_guard lock(handOverMutex_);
    closing_ = true;
  }
  frameHandedOver_.notify_one();
#if GROCER_WEB
  WebStorage::SetSaveNow(nullptr);
  Flush();
  WebStorage::WriteBack();
#else
  writer_.join();
#endif
  closed_ = true;
  if (behind_)
    Log::Error("Progress could not be saved to " + QuotedStorePath(path_) + " (" + failure_ +
               "); the changes since the last commit that went through are lost");
  Log::DeliverPosted();
  return !behind_;
}

void SqlitePrefsStore::Write(const std::string& key, const PrefValue& value) {
  frame_.Write(key, value);
  Touched(key);
}

void SqlitePrefsStore::Delete(const std::string& key) {
  frame_.Delete(key);
  Touched(key);
}

void SqlitePrefsStore::DeleteAll() {
  frame_.DeleteAll();
  atOnceHeld_ = true;  // a new game is no change to sit on
}

double SqlitePrefsStore::Now() const {
  if (grouping_.clock) return grouping_.clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SqlitePrefsStore::Commit() {
  Log::DeliverPosted();
  TellSavingChanged();
  if (!frame_.empty() && !closed_) {
    held_.Merge(std::move(frame_));
    frame_ = {};
    // Most frames change only counters that tick on (time played, the day's clock): they wait for
    // a later frame, so the writer wakes a few times a second rather than every frame.
    // A clock that went back (a new run's) counts as time passed.
    const double since = Now() - lastHandOver_;
    const bool held =
        grouping_.longestHold > 0 && !atOnceHeld_ && handedOverYet_ && since >= 0 && since < grouping_.longestHold;
    if (!held) HandOver();
  }
#if GROCER_WEB
  if (!handedOver_.empty() && std::chrono::steady_clock::now() >= writeBackDue_) {
    auto started = std::chrono::steady_clock::now();
    Flush();
    WebStorage::WriteBack(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
#endif
}

void SqlitePrefsStore::HandOver() {
  if (held_.empty() || closed_) return;
  {
    std::lock_guard lock(handOverMutex_);
#if GROCER_WEB
    if (handedOver_.empty()) writeBackDue_ = std::chrono::steady_clock::now() + writeBackDelay_;
#endif
    handedOver_.Merge(std::move(held_));
    ++framesHandedOver_;
  }
  held_ = {};
  atOnceHeld_ = false;
  handedOverYet_ = true;
  lastHandOver_ = Now();
  frameHandedOver_.notify_one();
}

void SqlitePrefsStore::Flush() {
  HandOver();
  WaitForWriter();
}

void SqlitePrefsStore::WaitForWriter() {
#if GROCER_WEB
  // No writer thread: the frames waiting go into the file here, in one transaction; changes the
  // file refused wait for the next try, a write-back delay later.
  if (!handedOver_.empty()) {
    PendingPrefChanges changes = std::move(handedOver_);
    handedOver_ = {};
    if (CommitChanges(changes)) {
      if (behind_) Log::Info("Saving progress to " + QuotedStorePath(path_) + " works again: every change is saved");
      behind_ = false;
      failure_.clear();
    } else {
      handedOver_ = std::move(changes);
      behind_ = true;
      writeBackDue_ = std::chrono::steady_clock::now() + writeBackDelay_;
    }
  }
  framesTried_ = framesHandedOver_;
#else
  std::unique_lock lock(handOverMutex_);
  framesCommitted_.wait(lock, [this] { return framesTried_ == framesHandedOver_ || closed_; });
  lock.unlock();
#endif
  Log::DeliverPosted();
  TellSavingChanged();
}

void SqlitePrefsStore::TellSavingChanged() {
  const bool failing = behind_;
  if (failing == toldFailing_) return;
  toldFailing_ = failing;
  if (onSavingChanged) onSavingChanged(failing);
}

// Changes that failed to commit go back in front of the frames handed over since, and the next
// try waits a little longer each time, so a full disk is not hammered; closing cuts the pause
// short and gives the save a few last tries, a shortest pause apart.
void SqlitePrefsStore::RunWriter() {
  constexpr int kTriesAtClosing = 3;
  std::unique_lock lock(handOverMutex_);
  std::chrono::milliseconds pause = retries_.first;
  int triesAtClosing = 0;
  for (;;) {
    if (behind_) {
      const bool closingTries = triesAtClosing > 0;
      frameHandedOver_.wait_for(lock, closingTries ? retries_.first : pause, [&] { return closing_ && !closingTries; });
    } else {
      frameHandedOver_.wait(lock, [this] { return !handedOver_.empty() || closing_; });
    }
    if (handedOver_.empty()) {
      if (closing_) return;  // everything committed
      continue;
    }
    if (closing_) ++triesAtClosing;
    const bool lastTry = triesAtClosing >= kTriesAtClosing;
    PendingPrefChanges changes = std::move(handedOver_);
    handedOver_ = {};
    const uint64_t frames = framesHandedOver_;
    lock.unlock();
    const bool committed = CommitChanges(changes);
    lock.lock();
    if (committed) {
      if (behind_) Log::Info("Saving progress to " + QuotedStorePath(path_) + " works again: every change is saved");
      behind_ = false;
      failure_.clear();
      pause = retries_.first;
    } else {
      changes.Merge(std::move(handedOver_));
      handedOver_ = std::move(changes);
      pause = behind_ ? std::min(pause * 2, retries_.longest) : retries_.first;
      behind_ = true;
    }
    framesTried_ = frames;
    framesCommitted_.notify_all();
    if (!committed && lastTry) return;
  }
}

// Every frame that waited goes into one transaction: the file moves from one whole frame to a
// later whole frame, never to a part of one.
bool SqlitePrefsStore::CommitChanges(const PendingPrefChanges& changes) {
  if (!Step(begin_, "starting a transaction")) return false;
  if (changes.deleteAll && !Step(deleteAll_, "deleting all values")) return false;
  for (const auto& [key, value] : changes.values) {
    if (!value) {
      sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (!Step(delete_, "deleting a value")) return false;
      continue;
    }
    BindRow(upsert_, key, *value);
    if (!Step(upsert_, "saving a value")) return false;
  }
  if (!Step(commit_, "committing the frame")) return false;
  backups_.AfterCommit(db_, path_);
  return true;
}

bool SqlitePrefsStore::Step(sqlite3_stmt* statement, const char* doing) {
  int rc = sqlite3_step(statement);
  std::string message = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) return true;
  Fail(doing, message);
  return false;
}

// The file keeps the last committed frame, which is whole; the failed frame's half is rolled back
// and its changes are tried again later with everything after them. (On the writer thread: the
// log line reaches the log at the game's next frame.)
void SqlitePrefsStore::Fail(const char* doing, const std::string& message) {
  if (failure_.empty())
    Log::Error("Saving progress to " + QuotedStorePath(path_) + " failed while " + doing + " (" + message +
               "); the changes are kept and saving is tried again until it works");
  failure_ = std::string(doing) + ": " + message;
  if (!sqlite3_get_autocommit(db_)) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
}

// ---------------------------------------------------------------------------------------------
// 4. DefaultSaveDir
// ---------------------------------------------------------------------------------------------

std::filesystem::path DefaultSaveDir() {
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome && std::filesystem::path(dataHome).is_absolute())
    return std::filesystem::path(dataHome) / "grocer";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "grocer";
  return std::filesystem::path(".") / "save";
}

}  // namespace grocer
