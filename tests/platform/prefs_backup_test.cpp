#include "platform/prefs_backup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/sqlite_prefs_store.h"

namespace grocer {
namespace {

namespace fs = std::filesystem;

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save folder per test; Start and Quit are what the game does around a session.
class PrefsBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
    Log::SetEcho(false);
    Log::Clear();
    static int counter = 0;
    saveDir = fs::temp_directory_path() /
              ("grocer-backup-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(saveDir);
    save = saveDir / "prefs.db";
  }
  void TearDown() override {
    Quit();
    fs::remove_all(saveDir);
  }

  PrefsOpenResult Start() {
    Quit();
    PrefsOpenResult opened = SqlitePrefsStore::Open(saveDir);
    store = std::move(opened.store);
    PlayerPrefs::Attach(store.get(), opened.values);
    opened.store = nullptr;
    return opened;
  }
  void Quit() {
    PlayerPrefs::Save();
    PlayerPrefs::Detach();
    store.reset();
  }
  // One session that leaves the balance at `currency`.
  void PlayASession(float currency) {
    Start();
    PlayerPrefs::SetFloat("Currency", currency);
    Quit();
  }

  fs::path saveDir, save;
  std::unique_ptr<SqlitePrefsStore> store;
};

TEST_F(PrefsBackupTest, EachStartKeepsACopyAndOnlyTheLastThreeStay) {
  PrefsOpenResult first = Start();
  EXPECT_FALSE(fs::exists(PrefsBackupPath(save, 1))) << "an empty save is not worth a copy";
  Quit();
  for (float currency : {10.0f, 20.0f, 30.0f, 40.0f, 50.0f}) PlayASession(currency);
  // Sessions start with 0 (nothing yet), 10, 20, 30 and 40 saved; the last three starts were copied.
  EXPECT_FALSE(fs::exists(PrefsBackupPath(save, 4)));
  EXPECT_FALSE(fs::exists(saveDir / "prefs.db.backup-new"));
  const float expected[] = {40, 30, 20};
  for (int n = 1; n <= kPrefsBackupCount; ++n) {
    SCOPED_TRACE("backup-" + std::to_string(n));
    // Each copy opened as a save of its own folder (opening one here would take new backups).
    fs::path alone = saveDir / ("alone-" + std::to_string(n));
    fs::create_directories(alone);
    ASSERT_TRUE(fs::copy_file(PrefsBackupPath(save, n), alone / "prefs.db"));
    PrefsOpenResult opened = SqlitePrefsStore::Open(alone);
    EXPECT_EQ(opened.warning, "");
    EXPECT_EQ(opened.values.at("Currency").f, expected[n - 1]);
  }
}

TEST_F(PrefsBackupTest, ADamagedSaveGoesOnFromTheNewestBackupThatReadsClean) {
  struct Case {
    const char* what;
    int damagedBackups;  ///< how many of the newest backups are broken as well
    float expected;      ///< the balance the game goes on with (0: started fresh)
  };
  for (const Case& c : {Case{"newest backup good", 0, 30}, Case{"newest backup damaged", 1, 20},
                        Case{"all backups damaged", 3, 0}}) {
    SCOPED_TRACE(c.what);
    Quit();
    fs::remove_all(saveDir);
    for (float currency : {10.0f, 20.0f, 30.0f, 40.0f}) PlayASession(currency);
    for (int n = 1; n <= c.damagedBackups; ++n) WriteFileBytes(PrefsBackupPath(save, n), std::string(4096, 'z'));
    const std::string damage = std::string(5000, 'x');
    WriteFileBytes(save, damage);

    PrefsOpenResult opened = Start();
    EXPECT_EQ(opened.restoredFromBackup, c.expected != 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("Currency"), c.expected);
    EXPECT_NE(opened.warning.find("damaged"), std::string::npos);
    if (c.expected != 0) {
      EXPECT_NE(opened.warning.find("backup"), std::string::npos) << opened.warning;
    }
    EXPECT_TRUE(Log::Contains("was damaged"));
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(saveDir))
      if (entry.path().filename().string().starts_with("prefs.db.damaged-") && ReadFileBytes(entry.path()) == damage)
        keptAside = true;
    EXPECT_TRUE(keptAside) << "the damaged file is kept as it was";
    PlayerPrefs::SetFloat("Currency", c.expected + 1);
    Quit();
    EXPECT_EQ(SqlitePrefsStore::Open(saveDir).values.at("Currency").f, c.expected + 1) << "play goes on saving";
  }
}

TEST_F(PrefsBackupTest, PlayTakesACopyAfterTheIntervalOnlyWhenTheSaveChanged) {
  PlayASession(5);
  Start();
  ASSERT_EQ(store->backups().taken(), 1) << "the start-up copy";
  store->backups().interval = std::chrono::milliseconds(0);
  PlayerPrefs::Save();
  store->Flush();
  EXPECT_EQ(store->backups().taken(), 1) << "nothing changed";
  PlayerPrefs::SetFloat("Currency", 6);
  PlayerPrefs::Save();
  store->Flush();
  EXPECT_EQ(store->backups().taken(), 2);
  store->backups().interval = std::chrono::hours(1);
  PlayerPrefs::SetFloat("Currency", 7);
  PlayerPrefs::Save();
  store->Flush();
  EXPECT_EQ(store->backups().taken(), 2) << "the interval has not passed";
}

}  // namespace
}  // namespace grocer
