#include "platform/sqlite_prefs_store.h"

#include <sqlite3.h>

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
#include <system_error>
#include <utility>

#include "platform/log.h"
#include "platform/save_access.h"
#include "platform/wal_checkpointer.h"

namespace grocer {

// ---------------------------------------------------------------------------------------------
// Index
//   1. Opening: checking an existing file before anything is written to it
//   2. Moving a damaged save aside
//   3. SqlitePrefsStore: one transaction per frame
//   4. DefaultSaveDir
// ---------------------------------------------------------------------------------------------

namespace {

constexpr int kSchemaVersion = 1;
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
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"  // 0 int, 1 float
    " int_value INTEGER,"
    " float_bits INTEGER"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

// The store's writes. The checks prepare them too, so a table they cannot write is found before
// the game starts, not at its first save.
constexpr const char* kUpsertSql =
    "INSERT OR REPLACE INTO prefs (key, type, int_value, float_bits) VALUES (?1, ?2, ?3, ?4)";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

// The columns kCreateSchema makes, in order.
struct ExpectedColumn {
  const char* name;
  const char* type;
  bool primaryKey;
};
constexpr ExpectedColumn kColumns[] = {
    {"key", "TEXT", true}, {"type", "INTEGER", false}, {"int_value", "INTEGER", false}, {"float_bits", "INTEGER", false}};

// The first bytes of every SQLite database file.
constexpr char kSqliteMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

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
};

Inspection Damaged(std::string reason) { return {Verdict::Damaged, std::move(reason), false}; }

// A SQLite error while checking is damage only when SQLite says the file itself is bad; a busy
// lock or a failing disk is not a reason to move a player's save away.
Inspection FromError(sqlite3* db, int rc, const std::string& doing) {
  std::string reason = doing + ": " + sqlite3_errmsg(db);
  if ((rc & 0xff) == SQLITE_NOTADB) reason = "it is not a SQLite database";
  return {IsDamage(rc) ? Verdict::Damaged : Verdict::Failed, reason, false};
}

sqlite3* OpenConnection(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw PrefsError("Cannot open the saved progress " + Quoted(path) + ": " + reason);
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
Inspection CheckTable(sqlite3* db) {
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
    const std::string expected = "key TEXT PRIMARY KEY, type INTEGER, int_value INTEGER, float_bits INTEGER";
    auto wrong = [&](const std::string& found) {
      return Damaged("its \"prefs\" table has the wrong columns (" + found + "; this game writes " + expected + ")");
    };
    while ((rc = sqlite3_step(columns.statement)) == SQLITE_ROW) {
      std::string name = ColumnText(columns.statement, 0);
      std::string type = ColumnText(columns.statement, 1);
      bool primaryKey = sqlite3_column_int(columns.statement, 2) != 0;
      bool generated = sqlite3_column_int(columns.statement, 3) != 0;
      if (index >= std::size(kColumns)) return wrong("an extra column \"" + name + "\"");
      const ExpectedColumn& want = kColumns[index++];
      if (Lower(name) != want.name || Lower(type) != Lower(want.type) || primaryKey != want.primaryKey || generated)
        return wrong("column " + std::to_string(index) + " is \"" + name + "\" " + type + (primaryKey ? " PRIMARY KEY" : "") +
                     (generated ? " GENERATED" : ""));
    }
    if (rc != SQLITE_DONE) return FromError(db, rc, "reading the table's columns");
    if (index != std::size(kColumns)) return wrong("only " + std::to_string(index) + " columns");
  }
  // Preparing writes nothing; it finds what the checks above do not name (a column default that
  // cannot be evaluated, say).
  for (const char* sql : {kUpsertSql, kDeleteSql, kDeleteAllSql}) {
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
  if (version == 0 && objects == 0) return {Verdict::Healthy, "", true};
  if (version == 0) return Damaged("it holds another program's tables, not this game's saved progress");
  if (version != kSchemaVersion)
    return Damaged("it has schema version " + std::to_string(version) + ", this game reads version " +
                   std::to_string(kSchemaVersion));
  if (Inspection table = CheckTable(db); table.verdict != Verdict::Healthy) return table;

  Statement rows;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, int_value, float_bits FROM prefs", -1, &rows.statement,
                              nullptr);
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
  return {};
}

// The file passed its checks: allow writing, switch to WAL and make the table if it is new.
// Returns whether the store runs with a write-ahead log.
bool Prepare(sqlite3* db, const std::filesystem::path& path, bool empty) {
  auto exec = [&](const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw PrefsError("Cannot set up the saved progress " + Quoted(path) + ": " + sqlite3_errmsg(db));
  };
  exec("PRAGMA query_only = 0");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::string journal;
  {
    Statement mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &mode.statement, nullptr) == SQLITE_OK &&
        sqlite3_step(mode.statement) == SQLITE_ROW)
      if (const unsigned char* text = sqlite3_column_text(mode.statement, 0)) journal = reinterpret_cast<const char*>(text);
  }
  if (journal != "wal")
    Log::Warning("Saved progress " + Quoted(path) +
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

// ---------------------------------------------------------------------------------------------
// 2. Moving a damaged save aside
// ---------------------------------------------------------------------------------------------

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  return std::filesystem::path(path.string() + suffix);
}

// prefs.db -> prefs.db.damaged-YYYYMMDD-HHMMSS (-2, -3, ... if taken), with its -wal and -shm, so
// the damaged copy still opens in SQLite tools exactly as it was.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path.string() + ".damaged-" + stamp;
  std::filesystem::path target = base;
  for (int n = 2; Exists(target) || Exists(WithSuffix(target, "-wal")) || Exists(WithSuffix(target, "-shm")); ++n)
    target = base + "-" + std::to_string(n);

  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (ec)
    throw PrefsError("Saved progress " + Quoted(path) + " is damaged and cannot be moved aside to " +
                     Quoted(target) + ": " + ec.message());
  // A write-ahead log left beside a new file would be replayed into it, so a log that cannot be
  // moved stops the game rather than mixing old pages into the fresh store.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path from = WithSuffix(path, suffix);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(target, suffix), ec);
    if (ec)
      throw PrefsError("Saved progress " + Quoted(path) + " was damaged and moved to " + Quoted(target) +
                       ", but its " + suffix + " file cannot follow: " + ec.message());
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

}  // namespace

PrefsOpenResult SqlitePrefsStore::Open(const std::filesystem::path& saveDir) {
  std::error_code ec;
  std::filesystem::create_directories(saveDir, ec);
  if (ec || !std::filesystem::is_directory(saveDir))
    throw PrefsError("Cannot use the save folder " + Quoted(saveDir) + ": " +
                     (ec ? ec.message() : std::string("it is not a folder")));

  PrefsOpenResult result;
  std::filesystem::path path = saveDir / "prefs.db";
  // A folder is nothing SQLite could have written: someone put it there, so it is not moved.
  if (std::filesystem::is_directory(path, ec))
    throw PrefsError("Cannot use the saved progress " + Quoted(path) + ": it is a folder, not a file");
  if (std::string problem = SaveAccessProblem(saveDir); !problem.empty()) throw PrefsError(problem);
  sqlite3* db = nullptr;
  Inspection inspection = CheckHeader(path);
  if (inspection.verdict == Verdict::Healthy) {
    db = OpenConnection(path);
    inspection = Inspect(db, result.values);
  }

  if (inspection.verdict == Verdict::Damaged) {
    sqlite3_close(db);
    db = nullptr;
    std::filesystem::path moved = MoveAside(path);
    std::optional<std::filesystem::path> backup = RestoreNewestPrefsBackup(path, ReadsClean);
    result.restoredFromBackup = backup.has_value();
    result.warning = "Saved progress " + Quoted(path) + " was damaged (" + inspection.reason + "). It was kept as " +
                     Quoted(moved) +
                     (backup ? " and the game goes on from the backup " + Quoted(*backup) + "."
                             : " and the game starts fresh with a new " + Quoted(path) + ".");
    Log::Warning(result.warning);
    db = OpenConnection(path);
    inspection = Inspect(db, result.values);
  }
  if (inspection.verdict != Verdict::Healthy) {
    sqlite3_close(db);
    throw PrefsError("Cannot read the saved progress " + Quoted(path) + ": " + inspection.reason);
  }

  bool writeAheadLog = false;
  try {
    writeAheadLog = Prepare(db, path, inspection.empty);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  result.store.reset(new SqlitePrefsStore(db, path, writeAheadLog));
  result.store->backups_.AtStart(db, path, result.values.empty());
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
    throw PrefsError("Cannot prepare the saved progress " + Quoted(path_) + ": " + reason);
  }
  if (writeAheadLog) StartBackgroundCheckpoints();
  // From here on only the writer uses the connection.
  writer_ = std::thread([this] { RunWriter(); });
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
  Commit();
  {
    std::lock_guard lock(handOverMutex_);
    closing_ = true;
  }
  frameHandedOver_.notify_one();
  writer_.join();
  Log::DeliverPosted();
  // The last connection to close folds the log back in; the checkpointer's closes first.
  sqlite3_wal_hook(db_, nullptr, nullptr);
  checkpointer_.reset();
  for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, delete_, deleteAll_})
    sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void SqlitePrefsStore::Write(const std::string& key, const PrefValue& value) { frame_.Write(key, value); }

void SqlitePrefsStore::Delete(const std::string& key) { frame_.Delete(key); }

void SqlitePrefsStore::DeleteAll() { frame_.DeleteAll(); }

void SqlitePrefsStore::Commit() {
  Log::DeliverPosted();
  if (frame_.empty()) return;
  {
    std::lock_guard lock(handOverMutex_);
    handedOver_.Merge(std::move(frame_));
    ++framesHandedOver_;
  }
  frame_ = {};
  frameHandedOver_.notify_one();
}

void SqlitePrefsStore::Flush() {
  std::unique_lock lock(handOverMutex_);
  framesCommitted_.wait(lock, [this] { return framesDone_ == framesHandedOver_; });
  lock.unlock();
  Log::DeliverPosted();
}

void SqlitePrefsStore::RunWriter() {
  std::unique_lock lock(handOverMutex_);
  for (;;) {
    frameHandedOver_.wait(lock, [this] { return !handedOver_.empty() || closing_; });
    if (handedOver_.empty()) return;  // closing, with everything committed
    PendingPrefChanges changes = std::move(handedOver_);
    handedOver_ = {};
    const uint64_t frames = framesHandedOver_;
    lock.unlock();
    CommitChanges(changes);
    lock.lock();
    framesDone_ = frames;
    framesCommitted_.notify_all();
  }
}

// Every frame that waited goes into one transaction: the file moves from one whole frame to a
// later whole frame, never to a part of one.
void SqlitePrefsStore::CommitChanges(const PendingPrefChanges& changes) {
  if (failed_ || !Step(begin_, "starting a transaction")) return;
  if (changes.deleteAll && !Step(deleteAll_, "deleting all values")) return;
  for (const auto& [key, value] : changes.values) {
    if (!value) {
      sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (!Step(delete_, "deleting a value")) return;
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value->type == PrefValue::Type::Int) {
      sqlite3_bind_int(upsert_, 2, kTypeInt);
      sqlite3_bind_int(upsert_, 3, value->i);
      sqlite3_bind_null(upsert_, 4);
    } else {
      sqlite3_bind_int(upsert_, 2, kTypeFloat);
      sqlite3_bind_null(upsert_, 3);
      sqlite3_bind_int64(upsert_, 4, std::bit_cast<uint32_t>(value->f));
    }
    if (!Step(upsert_, "saving a value")) return;
  }
  if (Step(commit_, "committing the frame")) backups_.AfterCommit(db_, path_);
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

// The file keeps the last committed frame, which is whole; writing on after an error would mix
// this frame's half with later frames, so the session stops saving instead. (On the writer
// thread: the log line reaches the log at the game's next frame.)
void SqlitePrefsStore::Fail(const char* doing, const std::string& message) {
  if (failed_) return;
  failed_ = true;
  Log::Error("Saving progress to " + Quoted(path_) + " failed while " + doing + " (" + message +
             "); from now on progress is kept in memory only and is lost when the game closes");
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
