// The browser build's save: the frames handed over are committed into the file (in memory) a
// write-back delay after the first of them, in one go, and the save is then copied out to the
// browser's storage; a refused commit keeps its changes for a try a delay later; a page being
// hidden has everything committed and copied out at once. The copy itself is the page's
// (web/pre.js); here it is only counted.
#include <emscripten.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/player_prefs.h"
#include "platform/sqlite_prefs_store.h"

extern "C" void grocer_save_now();

namespace grocer {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr milliseconds kDelay{60};

class WebSave : public testing::Test {
 protected:
  void SetUp() override {
    EM_ASM({
      Module['testWriteBacks'] = 0;
      Module['grocerWriteBack'] = function() { Module['testWriteBacks']++; };
    });
    dir = fs::path("/tmp") / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    PrefsOpenResult opened = SqlitePrefsStore::Open(dir);
    store = std::move(opened.store);
    store->writeBackDelay() = kDelay;
    PlayerPrefs::Attach(store.get(), std::move(opened.values));
    started = std::chrono::steady_clock::now();
  }
  void TearDown() override {
    PlayerPrefs::Detach();
    store.reset();
    fs::remove_all(dir);
  }

  static int WriteBacks() {
    return EM_ASM_INT({ return Module['testWriteBacks']; });
  }
  // What the file holds for `key`, read by a connection of its own; -1 when nothing.
  int InFile(const char* key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2((dir / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* query = nullptr;
      sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = ?", -1, &query, nullptr);
      sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int(query, 0);
      sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
  }
  void Exec(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  void Frame(int currency) {
    PlayerPrefs::SetInt("Currency", currency);
    PlayerPrefs::Save();
  }
  void SleepUntil(milliseconds sinceStart) { std::this_thread::sleep_until(started + sinceStart); }

  fs::path dir;
  std::unique_ptr<SqlitePrefsStore> store;
  std::chrono::steady_clock::time_point started;
};

TEST_F(WebSave, FramesReachTheFileADelayAfterTheFirstAndTheSaveIsThenCopiedOut) {
  Frame(10);
  SleepUntil(kDelay / 2);
  Frame(20);  // a later frame does not put the commit off
  EXPECT_EQ(InFile("Currency"), -1) << "nothing is committed within the delay";
  EXPECT_EQ(WriteBacks(), 0);
  SleepUntil(kDelay + milliseconds(10));
  Frame(30);
  EXPECT_EQ(InFile("Currency"), 30) << "every frame waiting goes in at once";
  EXPECT_EQ(WriteBacks(), 1);
  Frame(40);
  EXPECT_EQ(InFile("Currency"), 30) << "the next frame waits a delay of its own";
  EXPECT_EQ(WriteBacks(), 1);
}

TEST_F(WebSave, ARefusedCommitKeepsItsChangesForATryADelayLater) {
  Frame(10);
  store->Flush();
  ASSERT_EQ(InFile("Currency"), 10);
  Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");
  Frame(20);
  SleepUntil(kDelay + milliseconds(10));
  Frame(30);
  EXPECT_TRUE(store->behind());
  EXPECT_EQ(InFile("Currency"), 10);
  Exec("DROP TRIGGER refuse");
  Frame(40);
  EXPECT_TRUE(store->behind()) << "the next try waits a delay after the refusal";
  SleepUntil(kDelay * 2 + milliseconds(20));
  Frame(50);
  EXPECT_FALSE(store->behind());
  EXPECT_EQ(InFile("Currency"), 50) << "the changes kept and the new ones land together";
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 50);
}

TEST_F(WebSave, AHiddenPageHasEverythingCommittedAndCopiedOutAtOnce) {
  Frame(10);
  grocer_save_now();
  EXPECT_EQ(InFile("Currency"), 10);
  EXPECT_EQ(WriteBacks(), 1);
}

}  // namespace
}  // namespace grocer
