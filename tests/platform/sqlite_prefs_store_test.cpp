#include "platform/sqlite_prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/prefs_backup.h"

namespace grocer {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error. Binary mode and raw stream
// iterators keep every byte, whitespace included, which the byte-for-byte comparisons rely on.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream closes on return, so the bytes can be read back right after
// the call. The parent folder must already exist, since a failed open goes unnoticed here.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Builds a file with another tool's hands, the way a crash, a disk fault or a stray program would.
void RunSql(const fs::path& path, const std::string& sql) {
  // The message is copied before sqlite3_free releases it, and the result is checked only after
  // the close, so a failing statement leaves no connection open. A failed ASSERT returns from this
  // helper alone; the calling test runs on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

constexpr const char* kOurSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER,"
    " float_bits INTEGER) WITHOUT ROWID; PRAGMA user_version = 1;";

// Counts one entry per save set aside: a copy and its "-wal" companion give one path, not two.
// Directory order is unspecified, so callers must not expect the oldest copy first. The folder has
// to exist, or the iterator throws.
std::vector<fs::path> DamagedCopies(const fs::path& saveDir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(saveDir)) {
    std::string name = entry.path().filename().string();
    bool isSidecar = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with("prefs.db.damaged-") && !isSidecar) found.push_back(entry.path());
  }
  return found;
}

// A save folder of its own per test, and the game's start and quit around it.
class SqlitePrefsStoreTest : public ::testing::Test {
 protected:
  // PlayerPrefs, Log and Engine are reached through statics that outlive a test, so each test
  // begins by clearing what the one before it left.
  void SetUp() override {
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
    Log::SetEcho(false);
    Log::Clear();
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter does so for
    // tests within one process. Neither root nor saveDir is created here; tests that need them
    // before Start make them.
    root = fs::temp_directory_path() /
           ("grocer-prefs-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(root);
    saveDir = root / "save";
  }

  void TearDown() override {
    // PlayerPrefs was given a raw pointer to the store, so it has to let go before the store is
    // destroyed. The files are removed last, once nothing has them open.
    PlayerPrefs::Detach();
    store.reset();
    fs::remove_all(root);
  }

  // What the game does when it starts: open the store and hand its values to PlayerPrefs.
  std::string Start() {
    // The old store must be saved and closed before Open reads the file, or a restart would miss
    // the last changes. On a test's first call there is no store yet and Quit runs with nothing
    // attached.
    Quit();
    PrefsOpenResult opened = SqlitePrefsStore::Open(saveDir);
    store = std::move(opened.store);
    // The fixture keeps ownership of the store and lends PlayerPrefs a pointer, while the loaded
    // values are moved into it.
    PlayerPrefs::Attach(store.get(), std::move(opened.values));
    return opened.warning;
  }

  void Quit() {
    // Several tests change values and call Start or Quit without a Save of their own; this call is
    // what hands over their last frame. It has to come before Detach, while PlayerPrefs still has
    // a store.
    PlayerPrefs::Save();
    PlayerPrefs::Detach();
    store.reset();
  }

  fs::path root;
  fs::path saveDir;
  std::unique_ptr<SqlitePrefsStore> store;
};

// A PrefValue has room for an int and a float, and its type says which one counts. The cases leave
// the other at 0.
struct SavedCase {
  const char* what;
  std::string key;
  PrefValue value;
};

TEST_F(SqlitePrefsStoreTest, ValuesComeBackAfterARestartWithTheirTypesAndExactBits) {
  const std::vector<SavedCase> cases = {
      {"int", "QuestLevel", {PrefValue::Type::Int, 7, 0}},
      {"negative int", "Balance", {PrefValue::Type::Int, std::numeric_limits<int>::min(), 0}},
      {"float with fraction", "Currency", {PrefValue::Type::Float, 0, 1234.567f}},
      {"tiny float", "DirtLevel", {PrefValue::Type::Float, 0, 1e-7f}},
      {"negative zero", "Popularity", {PrefValue::Type::Float, 0, -0.0f}},
      {"denormal float", "DayClock", {PrefValue::Type::Float, 0, std::numeric_limits<float>::denorm_min()}},
      {"key with spaces and unicode", "BaseItemList Gemüse Regal 3 🍎", {PrefValue::Type::Int, 1, 0}},
  };
  EXPECT_EQ(Start(), "");
  for (const auto& c : cases) {
    if (c.value.type == PrefValue::Type::Int) PlayerPrefs::SetInt(c.key, c.value.i);
    else PlayerPrefs::SetFloat(c.key, c.value.f);
  }
  // This Start is the restart: it saves the values set above, closes the store and loads them from
  // the file again.
  EXPECT_EQ(Start(), "") << "a healthy save opens without a warning";

  // The size is compared first so that a surplus key in the file fails too; the loop looks only
  // for the expected ones.
  ASSERT_EQ(PlayerPrefs::All().size(), cases.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(PlayerPrefs::HasKey(c.key));
    const PrefValue& loaded = PlayerPrefs::All().find(c.key)->second;
    EXPECT_EQ(loaded.type, c.value.type);
    if (c.value.type == PrefValue::Type::Int) {
      EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.value.i);
      EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1), static_cast<float>(c.value.i)) << "an int key reads converted";
    } else {
      // Compared as bits because -0.0f == 0.0f is true, so a lost sign would slip through an
      // ordinary float comparison.
      EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat(c.key, -1)), std::bit_cast<uint32_t>(c.value.f));
      // Rounding goes to the nearest whole number, not towards zero: 1234.567 reads as 1235, while
      // 1e-7 and the denormal read as 0.
      EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), static_cast<int>(std::round(c.value.f))) << "a float key reads rounded";
    }
  }
}

TEST_F(SqlitePrefsStoreTest, AnotherConnectionSeesOnlyCommittedFrames) {
  Start();
  PlayerPrefs::SetInt("Currency", 10);
  PlayerPrefs::Save();
  // Waits for the frame to be committed; without it the second store opened below might not find
  // Currency at all.
  store->Flush();
  PlayerPrefs::SetInt("Currency", 20);
  PlayerPrefs::SetInt("QuestLevel", 2);

  // A second store on the same folder sees what is committed in the file, not what the running
  // game holds in memory. Currency is 20 in PlayerPrefs at this point but must still read 10 here.
  PrefsOpenResult during = SqlitePrefsStore::Open(saveDir);
  EXPECT_EQ(during.values.at("Currency").i, 10) << "this frame's write is not committed yet";
  EXPECT_FALSE(during.values.contains("QuestLevel"));
  during.store.reset();

  PlayerPrefs::Save();
  store->Flush();
  PrefsOpenResult after = SqlitePrefsStore::Open(saveDir);
  EXPECT_EQ(after.values.at("Currency").i, 20);
  EXPECT_EQ(after.values.at("QuestLevel").i, 2);
}

TEST_F(SqlitePrefsStoreTest, DeletedKeysStayDeletedAfterARestart) {
  Start();
  PlayerPrefs::SetInt("Skate", 1);
  PlayerPrefs::SetInt("QuestLevel", 3);
  PlayerPrefs::SetFloat("Currency", 50);
  PlayerPrefs::Save();
  // Skate was handed over in an earlier frame, so this delete has to take back a saved row, not
  // just forget a pending write. Start then saves it.
  PlayerPrefs::DeleteKey("Skate");

  Start();
  EXPECT_FALSE(PlayerPrefs::HasKey("Skate"));
  EXPECT_EQ(PlayerPrefs::GetInt("QuestLevel"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("Currency"), 50);

  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("QuestLevel", 1);  // a new game writes its first key in the same frame
  Start();
  // Shows that order within a frame is kept. Were the delete applied after the write, no key would
  // be left; were it lost, Currency would come back as a second one.
  EXPECT_EQ(PlayerPrefs::All().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("QuestLevel"), 1);
}

// The damage function gets the path of prefs.db in a folder that exists and is empty, and must
// leave a file there.
struct DamageCase {
  const char* what;
  std::function<void(const fs::path& db)> damage;
  const char* reason;  ///< part of the warning
};

TEST_F(SqlitePrefsStoreTest, ADamagedSaveIsKeptAsideAndTheGameStartsFresh) {
  const std::vector<DamageCase> cases = {
      {"not a database",
       [](const fs::path& db) {
         WriteBytes(db, std::string(3000, 'x') + "a truncated download, not a save");
         // Gives the log check in the loop below something to compare: a "-wal" file beside the
         // save has to move along with it.
         WriteBytes(fs::path(db.string() + "-wal"), "stale log bytes");
       },
       "not a SQLite database"},
      {"another program's database",
       [](const fs::path& db) { RunSql(db, "CREATE TABLE scores (name TEXT, points INTEGER);"); },
       "another program"},
      {"a newer schema version",
       [](const fs::path& db) { RunSql(db, std::string(kOurSchema) + "PRAGMA user_version = 9;"); },
       "schema version 9"},
      {"our version but another table",
       [](const fs::path& db) { RunSql(db, "CREATE TABLE prefs (key TEXT); PRAGMA user_version = 1;"); },
       "table"},
      {"a row of unknown type",
       [](const fs::path& db) {
         // The other rows use types 0 and 1; a 5 fits the column but names no known kind of value.
         RunSql(db, std::string(kOurSchema) + "INSERT INTO prefs VALUES ('Currency', 5, 1, NULL);");
       },
       "Currency"},
      {"an int out of range",
       [](const fs::path& db) {
         // 4294967296 is 2^32, which SQLite stores without complaint but a 32-bit int cannot hold.
         // Cut to its low 32 bits it would load as a believable 0.
         RunSql(db, std::string(kOurSchema) + "INSERT INTO prefs VALUES ('Currency', 0, 4294967296, NULL);");
       },
       "Currency"},
      {"a text value",
       [](const fs::path& db) {
         // SQLite accepts this row: a column declared INTEGER keeps text that does not look like a
         // number as text. The type has to be checked when the value is read.
         RunSql(db, std::string(kOurSchema) + "INSERT INTO prefs VALUES ('Currency', 1, NULL, 'lots');");
       },
       "Currency"},
      {"one byte", [](const fs::path& db) { WriteBytes(db, "x"); }, "not a SQLite database"},
      {"a view named prefs",
       [](const fs::path& db) {
         // The view has the right column names and a valid row, so reading from it would work. It
         // is the kind of object behind the name that gives it away.
         RunSql(db, "CREATE TABLE saved (key TEXT, type INTEGER, int_value INTEGER, float_bits INTEGER);"
                    "INSERT INTO saved VALUES ('Currency', 0, 5, NULL);"
                    "CREATE VIEW prefs AS SELECT * FROM saved; PRAGMA user_version = 1;");
       },
       "view"},
      {"prefs is an index",
       [](const fs::path& db) {
         // SQLite keeps tables and indexes in one namespace, so with this index present a table
         // called prefs could not be created either.
         RunSql(db, "CREATE TABLE saved (key TEXT); CREATE INDEX prefs ON saved (key); PRAGMA user_version = 1;");
       },
       "index"},
      {"a computed value column",
       [](const fs::path& db) {
         // All four names are there, but SQLite refuses to insert into a generated column, so a
         // float could never be saved.
         RunSql(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER,"
                    " float_bits INTEGER GENERATED ALWAYS AS (1)) WITHOUT ROWID; PRAGMA user_version = 1;");
       },
       "wrong columns"},
      {"an extra required column",
       [](const fs::path& db) {
         // An insert that names just the four known columns would fail, because owner may not be
         // null and has no default.
         RunSql(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER,"
                    " float_bits INTEGER, owner TEXT NOT NULL); PRAGMA user_version = 1;");
       },
       "wrong columns"},
      {"no primary key, so every save would add a row",
       [](const fs::path& db) {
         // The row is valid and would load well; only the missing key in the table's declaration
         // shows the problem.
         RunSql(db, "CREATE TABLE prefs (key TEXT NOT NULL, type INTEGER NOT NULL, int_value INTEGER,"
                    " float_bits INTEGER); PRAGMA user_version = 1; INSERT INTO prefs VALUES ('Currency', 0, 5, NULL);");
       },
       "wrong columns"},
      {"a corrupted page",
       [](const fs::path& db) {
         std::string sql = std::string("BEGIN;") + kOurSchema;  // one transaction: one sync, not 400
         // Enough rows to spread the table over several pages, so that the page overwritten below
         // is one in use.
         for (int i = 0; i < 400; ++i)
           sql += "INSERT INTO prefs VALUES ('BaseItemListShelf" + std::to_string(i) + "', 0, 1, NULL);";
         RunSql(db, sql + "COMMIT;");
         std::string bytes = ReadBytes(db);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // With 4096-byte pages this covers bytes 8192 to 8255, the start of the third page. The
         // file header and the first page stay intact, so the file still looks like a database
         // with the right schema and the harm shows only when its pages are checked.
         for (size_t i = 4096 * 2; i < 4096 * 2 + 64; ++i) bytes[i] = '\xA5';
         WriteBytes(db, bytes);
       },
       "integrity check failed"},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Closes the previous case's store before its folder is removed. Left to the Quit inside
    // Start, it would be saved and closed with the next damaged file already in its place.
    Quit();
    fs::remove_all(saveDir);
    fs::create_directories(saveDir);
    const fs::path db = saveDir / "prefs.db";
    c.damage(db);
    // Taken before Start, since opening moves the file away. These bytes are the reference for the
    // copy.
    const std::string before = ReadBytes(db);
    const fs::path wal(db.string() + "-wal");
    // An optional tells a missing log from an empty one; only a log that existed is looked for
    // beside the copy.
    const std::optional<std::string> walBefore = fs::exists(wal) ? std::optional(ReadBytes(wal)) : std::nullopt;

    std::string warning = Start();

    std::vector<fs::path> copies = DamagedCopies(saveDir);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), before) << "the damaged file is kept byte for byte";
    if (walBefore) {
      EXPECT_EQ(ReadBytes(fs::path(copies[0].string() + "-wal")), *walBefore) << "its log moves along";
    }
    EXPECT_NE(warning.find(db.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(copies[0].string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
    EXPECT_NE(warning.find("starts fresh"), std::string::npos) << warning;
    EXPECT_TRUE(Log::Contains(copies[0].string()));
    EXPECT_TRUE(PlayerPrefs::All().empty());

    // A value written now must survive another restart without a warning, which shows that a
    // working file took the damaged one's place and that the copy beside it does not count as new
    // damage.
    PlayerPrefs::SetInt("QuestLevel", 2);
    EXPECT_EQ(Start(), "") << "the fresh store is healthy";
    EXPECT_EQ(PlayerPrefs::GetInt("QuestLevel"), 2);
  }
}

// However a save is cut short (a full disk, a copy that stopped), the game either reads what is
// there or keeps the file aside: it never throws and never writes over it.
TEST_F(SqlitePrefsStoreTest, ATruncatedSaveIsReadOrKeptAsideNeverOverwritten) {
  Start();
  for (int i = 0; i < 200; ++i) PlayerPrefs::SetInt("BaseItemListShelf" + std::to_string(i), i);
  PlayerPrefs::SetFloat("Currency", 5000);
  Quit();
  // Read after Quit, when the store is closed. With a log still beside the file, these bytes might
  // lack part of the save.
  const std::string whole = ReadBytes(saveDir / "prefs.db");
  ASSERT_GT(whole.size(), 8192u);
  ASSERT_FALSE(fs::exists(saveDir / "prefs.db-wal")) << "closing folds the log into the file";

  // The sizes sit around the places where SQLite's format changes: the 16-byte signature, the
  // 100-byte header and the first 4096-byte page. The last one lacks a single byte.
  for (size_t size : {size_t{1}, size_t{2}, size_t{15}, size_t{16}, size_t{99}, size_t{100}, size_t{101},
                      size_t{4095}, size_t{4096}, size_t{4097}, whole.size() - 1}) {
    SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
    fs::remove_all(saveDir);
    fs::create_directories(saveDir);
    const std::string cut = whole.substr(0, size);
    WriteBytes(saveDir / "prefs.db", cut);

    std::string warning;
    ASSERT_NO_THROW(warning = Start());
    std::vector<fs::path> copies = DamagedCopies(saveDir);
    // Either outcome is allowed, but not a mix: no warning means values were loaded and nothing
    // was set aside, while a warning means exactly one copy with the cut bytes.
    if (warning.empty()) {
      EXPECT_TRUE(copies.empty());
      EXPECT_FALSE(PlayerPrefs::All().empty()) << "a file read as healthy had to hold the save";
    } else {
      ASSERT_EQ(copies.size(), 1u) << warning;
      EXPECT_EQ(ReadBytes(copies[0]), cut);
    }
    Quit();
  }
}

TEST_F(SqlitePrefsStoreTest, AFolderInPlaceOfTheSaveStopsTheGameAndIsLeftAlone) {
  // The folder holds a file of its own, so removing, emptying or renaming it would show in the
  // checks at the end.
  fs::create_directories(saveDir / "prefs.db" / "keep");
  WriteBytes(saveDir / "prefs.db" / "keep" / "note.txt", "mine");
  try {
    SqlitePrefsStore::Open(saveDir);
    FAIL() << "expected PrefsError";
  } catch (const PrefsError& error) {
    EXPECT_NE(std::string(error.what()).find((saveDir / "prefs.db").string()), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("folder"), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadBytes(saveDir / "prefs.db" / "keep" / "note.txt"), "mine");
  EXPECT_TRUE(DamagedCopies(saveDir).empty());
}

TEST_F(SqlitePrefsStoreTest, DamageTwiceInOneSecondKeepsBothCopies) {
  fs::create_directories(saveDir);
  WriteBytes(saveDir / "prefs.db", std::string(2048, 'a'));
  EXPECT_NE(Start(), "");
  // The store opened on the fresh file must be closed before that file is overwritten with the
  // second damage.
  Quit();
  WriteBytes(saveDir / "prefs.db", std::string(2048, 'b'));
  EXPECT_NE(Start(), "");

  std::vector<fs::path> copies = DamagedCopies(saveDir);
  ASSERT_EQ(copies.size(), 2u);
  // The two copies may be listed in either order, so the 'a' bytes are accepted in either place.
  // That the two differ rules out the same damage having been kept twice.
  std::string first = ReadBytes(copies[0]), second = ReadBytes(copies[1]);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first == std::string(2048, 'a') || second == std::string(2048, 'a'));
}

TEST_F(SqlitePrefsStoreTest, AMissingNestedSaveFolderIsCreated) {
  // Replaces the fixture's folder before Start. None of these levels exists, not even root, so
  // Open has to create the whole chain.
  saveDir = root / "data" / "games" / "grocer";
  Start();
  EXPECT_EQ(store->path(), saveDir / "prefs.db");
  EXPECT_TRUE(fs::is_regular_file(saveDir / "prefs.db"));
}

TEST_F(SqlitePrefsStoreTest, ASaveFolderThatIsAFileIsReportedWithItsPath) {
  // Only root is made, so that the next line can put a plain file where the save folder belongs.
  fs::create_directories(root);
  WriteBytes(saveDir, "not a folder");
  try {
    SqlitePrefsStore::Open(saveDir);
    FAIL() << "expected PrefsError";
  } catch (const PrefsError& error) {
    EXPECT_NE(std::string(error.what()).find(saveDir.string()), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadBytes(saveDir), "not a folder");
}

// Another connection holding the write lock stands in for a disk that is slow to write: the game's
// frames go on without waiting for it (were the frame to wait, the lock would still be held when
// its patience ran out, and it would fail), and once the disk is free they land whole.
TEST_F(SqlitePrefsStoreTest, FramesDoNotWaitForABusyDiskAndLandWholeAfterIt) {
  Start();
  PlayerPrefs::SetInt("QuestLevel", 1);
  PlayerPrefs::Save();
  // Lands the first frame before the lock is taken, so that only the frames written in the loop
  // have to wait.
  store->Flush();
  Log::Clear();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((saveDir / "prefs.db").c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first write,
  // and the store could commit unhindered.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int frame = 2; frame <= 6; ++frame) {
    PlayerPrefs::SetInt("QuestLevel", frame);
    PlayerPrefs::SetFloat("Currency", 10.0f * frame);
    // Frame 4 sets the key and deletes it again, and frame 5 sets it anew. Frames applied out of
    // order could end with the key missing or with an older number.
    if (frame == 4) PlayerPrefs::DeleteKey("QuestLevel");
    PlayerPrefs::Save();
  }
  // The lock has to go before Flush, which waits for the writer; kept longer, the writer would run
  // out of patience and log an error.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->Flush();
  for (const LogLine& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

  PrefsOpenResult reopened = SqlitePrefsStore::Open(saveDir);
  EXPECT_EQ(reopened.values.at("QuestLevel").i, 6);
  EXPECT_EQ(reopened.values.at("Currency").f, 60.0f);
}

// Frames that change only ticking values wait, merged, until the grouping's hold has passed on
// its clock; a frame that changes a key to be saved at once takes everything held with it; a
// store that closes leaves nothing held.
TEST_F(SqlitePrefsStoreTest, FramesAreGroupedIntoAFewCommitsAndImportantChangesGoAtOnce) {
  struct Step {
    double at;        // the clock at the frame's end
    const char* key;  // changed by the frame
    int value;
    int savedTicks;  // "Ticks" in the file once the writer has caught up
  };
  const Step steps[] = {
      {0.0, "Ticks", 1, 1},     // the first frame is never held
      {0.1, "Ticks", 2, 1},     // held
      {0.3, "Ticks", 3, 1},     // held
      {0.4, "Currency", 5, 3},  // money: the held frames go with it
      {0.5, "Ticks", 6, 3},     // held again: the hold counts from the last commit
      {1.0, "Ticks", 7, 7},     // the hold has passed
  };
  Start();
  double now = 0;
  store->grouping() = {0.5, [](std::string_view key) { return key == "Currency"; }, [&now] { return now; }};
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "at " << step.at);
    now = step.at;
    PlayerPrefs::SetInt(step.key, step.value);
    PlayerPrefs::Save();
    store->WaitForWriter();
    EXPECT_EQ(SqlitePrefsStore::Open(saveDir).values.at("Ticks").i, step.savedTicks);
  }
  now = 1.1;
  PlayerPrefs::SetInt("Ticks", 8);
  PlayerPrefs::Save();
  EXPECT_TRUE(store->Close());
  EXPECT_EQ(SqlitePrefsStore::Open(saveDir).values.at("Ticks").i, 8);
}

int SaveErrors(const fs::path& saveDir) {
  int errors = 0;
  for (const LogLine& line : Log::Lines())
    if (line.level == LogLevel::Error && line.text.find((saveDir / "prefs.db").string()) != std::string::npos)
      ++errors;
  return errors;
}

// Ways a disk or a file refuses a commit for a while; each is put in place and lifted through a
// connection of another program's.
struct RefusalCase {
  const char* what;
  const char* refuse;  ///< SQL that makes the store's next commit fail
  const char* lift;    ///< SQL that lets commits through again
};

// A refused commit keeps its changes: the game plays on, is told once that saving fails, tries
// again with a growing pause, and once the file takes writes again it catches up with the newest
// frame, whole; if the refusal never ends, closing says the save is behind.
TEST_F(SqlitePrefsStoreTest, ARefusedCommitIsTriedAgainUntilTheSaveCatchesUp) {
  const std::vector<RefusalCase> cases = {
      {"another copy of the game holds the write lock", "BEGIN IMMEDIATE", "ROLLBACK"},
      {"a trigger refuses every write",
       "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END", "DROP TRIGGER refuse"},
      {"a CHECK constraint refuses the new quest level",
       "CREATE TABLE checked (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER,"
       " float_bits INTEGER, crc INTEGER, CHECK (key <> 'QuestLevel' OR int_value < 5)) WITHOUT ROWID;"
       "INSERT INTO checked SELECT * FROM prefs; DROP TABLE prefs; ALTER TABLE checked RENAME TO prefs",
       "CREATE TABLE plain (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER,"
       " float_bits INTEGER, crc INTEGER) WITHOUT ROWID;"
       "INSERT INTO plain SELECT * FROM prefs; DROP TABLE prefs; ALTER TABLE plain RENAME TO prefs"},
  };
  for (const RefusalCase& c : cases) {
    for (bool lifted : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (lifted ? ", then lifted" : ", to the end"));
      Quit();
      fs::remove_all(saveDir);
      Start();
      std::vector<bool> told;
      store->onSavingChanged = [&told](bool failing) { told.push_back(failing); };
      store->retries() = {std::chrono::milliseconds(2), std::chrono::milliseconds(20)};
      PlayerPrefs::SetInt("QuestLevel", 4);
      PlayerPrefs::Save();
      store->Flush();
      Log::Clear();

      sqlite3* other = nullptr;
      ASSERT_EQ(sqlite3_open((saveDir / "prefs.db").c_str(), &other), SQLITE_OK);
      sqlite3_busy_timeout(other, 5000);  // the store's retries hold the write lock for a moment
      ASSERT_EQ(sqlite3_exec(other, c.refuse, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
      for (int frame = 5; frame <= 7; ++frame) {
        PlayerPrefs::SetInt("QuestLevel", frame);
        PlayerPrefs::SetFloat("Currency", 10.0f * frame);
        PlayerPrefs::Save();
        store->Flush();
        EXPECT_TRUE(store->behind()) << "frame " << frame;
      }
      EXPECT_EQ(told, std::vector<bool>{true}) << "the game is told once that saving fails";
      EXPECT_EQ(SaveErrors(saveDir), 1) << "logged once, not at every retry";
      EXPECT_EQ(PlayerPrefs::GetInt("QuestLevel"), 7) << "play goes on in memory";

      if (!lifted) {
        sqlite3_close(other);  // a lock ends with its connection; the trigger and constraint stay
        if (std::string(c.refuse) == "BEGIN IMMEDIATE") continue;
        PlayerPrefs::Detach();
        EXPECT_FALSE(store->Close()) << "the save is behind";
        EXPECT_TRUE(Log::Contains("are lost"));
        store.reset();
        EXPECT_EQ(SqlitePrefsStore::Open(saveDir).values.at("QuestLevel").i, 4)
            << "the file keeps its last whole frame";
        continue;
      }
      ASSERT_EQ(sqlite3_exec(other, c.lift, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
      sqlite3_close(other);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (store->behind() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        PlayerPrefs::Save();  // no new changes: the writer retries on its own
      }
      store->Flush();
      EXPECT_FALSE(store->behind()) << "the retries never went through";
      EXPECT_EQ(told, (std::vector<bool>{true, false})) << "and once that it works again";
      EXPECT_TRUE(Log::Contains("works again"));
      PrefsOpenResult reopened = SqlitePrefsStore::Open(saveDir);
      EXPECT_EQ(reopened.values.at("QuestLevel").i, 7) << "the save caught up";
      EXPECT_EQ(reopened.values.at("Currency").f, 70.0f);
      reopened.store.reset();
      PlayerPrefs::Detach();
      EXPECT_TRUE(store->Close());
      store.reset();
    }
  }
}

// The log is folded back into the file by a thread of the store's own while frames keep
// committing; a game killed in the middle of that still has every frame it committed.
TEST_F(SqlitePrefsStoreTest, AGameKilledWhileTheLogIsFoldedBackKeepsEveryCommittedFrame) {
  // Each frame writes its own number to all of these keys, so a file that mixes two frames shows
  // as two different numbers.
  constexpr int kKeys = 100;
  constexpr int kKillAfterFrame = 800;  // past two checkpoints' worth of log
  Start();
  // The store is closed again before the fork, because neither an open SQLite connection nor a
  // running thread can be carried over into a child process.
  Quit();
  const uintmax_t emptyFileBytes = fs::file_size(saveDir / "prefs.db");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    PrefsOpenResult opened = SqlitePrefsStore::Open(saveDir);
    // Has no end of its own: the child leaves by being killed or through _exit, which skips the
    // exit handlers and cleanup it inherited from the test program.
    for (int frame = 1;; ++frame) {
      for (int k = 0; k < kKeys; ++k)
        opened.store->Write("BaseItemListShelveUnlockArea" + std::to_string(k) + "Shelf",
                            {PrefValue::Type::Int, frame, 0});
      opened.store->Commit();
      opened.store->Flush();  // only a frame known to be committed is reported
      if (write(pipeFds[1], &frame, sizeof frame) != sizeof frame) _exit(1);
    }
  }
  // The parent must give up its own writing end, or read would never report the end of the pipe
  // and the loop below would hang if the child died early.
  close(pipeFds[1]);
  int committed = 0;
  // Each read replaces the number with the latest reported frame. It stops at 800, or earlier if
  // the child is gone, in which case the last number stays and the ASSERT below fails.
  while (committed < kKillAfterFrame && read(pipeFds[0], &committed, sizeof committed) == sizeof committed) {
  }
  // SIGKILL cannot be caught, so no destructor closes the store and no last tidying of the log
  // takes place.
  kill(child, SIGKILL);
  // Once this returns the child is gone along with its file locks, and the store can be opened
  // without competing with it.
  waitpid(child, nullptr, 0);
  close(pipeFds[0]);
  ASSERT_EQ(committed, kKillAfterFrame) << "the writing game stopped early";
  // Measured before Start, since opening and closing the store here could fold the log back and
  // hide that it never happened while the game ran.
  const uintmax_t fileBytes = fs::file_size(saveDir / "prefs.db");

  Start();
  const int saved = PlayerPrefs::GetInt("BaseItemListShelveUnlockArea0Shelf", -1);
  // May be more than 800: the child goes on committing between its report and the kill.
  EXPECT_GE(saved, committed) << "a committed frame was lost";
  for (int k = 0; k < kKeys; ++k)
    ASSERT_EQ(PlayerPrefs::GetInt("BaseItemListShelveUnlockArea" + std::to_string(k) + "Shelf", -1), saved)
        << "key " << k << " is from another frame";
  EXPECT_GT(fileBytes, emptyFileBytes) << "the log was never folded back into the file while the game ran";
}

bool SameValues(const std::map<std::string, PrefValue, std::less<>>& a,
                const std::map<std::string, PrefValue, std::less<>>& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a) {
    auto it = b.find(key);
    if (it == b.end() || it->second.type != value.type) return false;
    if (value.type == PrefValue::Type::Int ? it->second.i != value.i
                                           : std::bit_cast<uint32_t>(it->second.f) != std::bit_cast<uint32_t>(value.f))
      return false;
  }
  return true;
}

// A single flipped bit anywhere in a save, beside a backup that holds the same values: the game
// goes on with exactly the values saved, whether the flip was harmless, its row failed its
// checksum and came back from the backup, or the whole file was found damaged. A flip is never
// read as a changed key or value.
TEST_F(SqlitePrefsStoreTest, AFlippedBitIsNeverReadAsAChangedValue) {
  Start();
  for (int i = 0; i < 12; ++i)
    PlayerPrefs::SetInt("ShelvesStage0ShelveZone_" + std::to_string(i) + "wantedMoney", 462 + i);
  for (int i = 0; i < 6; ++i) PlayerPrefs::SetFloat("DirtArea" + std::to_string(i) + "DirtyValue", 0.25f * i);
  PlayerPrefs::SetFloat("Currency", 1234.5f);
  PlayerPrefs::SetInt("NavmeshLevel", 2);
  Quit();
  const std::map<std::string, PrefValue, std::less<>> saved = SqlitePrefsStore::Open(saveDir).values;
  const std::string whole = ReadBytes(saveDir / "prefs.db");
  const size_t firstRow = whole.find("DirtArea0");
  ASSERT_NE(firstRow, std::string::npos);

  std::vector<size_t> bits;
  for (size_t bit = 0; bit < whole.size() * 8; bit += 251) bits.push_back(bit);  // the whole file, sparsely
  for (size_t bit = (firstRow - 64) * 8; bit < std::min(whole.size(), firstRow + 1200) * 8; bit += 13)
    bits.push_back(bit);
  int found = 0;
  for (size_t bit : bits) {
    SCOPED_TRACE("bit " + std::to_string(bit % 8) + " of byte " + std::to_string(bit / 8));
    fs::remove_all(saveDir);
    fs::create_directories(saveDir);
    std::string flipped = whole;
    flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
    WriteBytes(saveDir / "prefs.db", flipped);
    WriteBytes(PrefsBackupPath(saveDir / "prefs.db", 1), whole);
    PrefsOpenResult opened;
    try {
      opened = SqlitePrefsStore::Open(saveDir);
    } catch (const PrefsError& error) {
      ADD_FAILURE() << error.what();
      continue;
    }
    if (!opened.warning.empty()) ++found;
    ASSERT_TRUE(SameValues(opened.values, saved)) << opened.warning;
    if (opened.droppedRows > 0) {
      opened.store.reset();
      EXPECT_EQ(SqlitePrefsStore::Open(saveDir).warning, "") << "the save was mended";
    }
  }
  EXPECT_GT(found, 0) << "no flip was found at all";
}

// A save from before the checksums loads whole and gets them; from then on a value changed
// behind the game's back (here by another program, as a flipped bit would) is found.
TEST_F(SqlitePrefsStoreTest, ASaveFromBeforeChecksumsGetsThemAndThenFindsAChangedValue) {
  fs::create_directories(saveDir);
  const fs::path db = saveDir / "prefs.db";
  RunSql(db, std::string(kOurSchema) +
                 "INSERT INTO prefs VALUES ('QuestLevel', 0, 12, NULL), ('Currency', 1, NULL, 1150963712);");
  EXPECT_EQ(Start(), "");
  EXPECT_EQ(PlayerPrefs::GetInt("QuestLevel"), 12);
  EXPECT_EQ(PlayerPrefs::GetFloat("Currency"), 1234.5f);
  Quit();
  EXPECT_EQ(Start(), "") << "the checksums filled in read clean";
  Quit();
  fs::copy_file(db, PrefsBackupPath(db, 1), fs::copy_options::overwrite_existing);

  RunSql(db, "UPDATE prefs SET int_value = 13 WHERE key = 'QuestLevel'");
  std::string warning = Start();
  EXPECT_NE(warning.find("damaged value"), std::string::npos) << warning;
  EXPECT_TRUE(Log::Contains("\"QuestLevel\" in " + std::string("\"") + db.string() + "\" fails its checksum"));
  EXPECT_EQ(PlayerPrefs::GetInt("QuestLevel"), 12) << "taken from the backup";
  EXPECT_EQ(DamagedCopies(saveDir).size(), 1u) << "the file as it was is kept";
}

// Restores the environment the test found.
class ScopedEnv {
 public:
  // A null value unsets the variable. The old value is copied before the change, as the pointer
  // from getenv may not stay valid after setenv.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // A variable that was absent is removed again rather than set to an empty string, which would be
  // a different state.
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultSaveDir, FollowsTheDesktopDataFolderRules) {
  struct Case {
    const char* dataHome;
    const char* home;
    fs::path expected;
  };
  // Null stands for an unset variable. An empty or relative XDG_DATA_HOME counts as unset and HOME
  // decides; with both missing the folder is relative to the working directory.
  const Case cases[] = {
      {"/srv/data", "/home/ann", "/srv/data/grocer"},
      {nullptr, "/home/ann", "/home/ann/.local/share/grocer"},
      {"", "/home/ann", "/home/ann/.local/share/grocer"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/grocer"},
      {nullptr, nullptr, "./save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.string());
    // Both are restored at the end of each round, so no case sees the variables of the one before.
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultSaveDir(), c.expected);
  }
}

}  // namespace
}  // namespace grocer
