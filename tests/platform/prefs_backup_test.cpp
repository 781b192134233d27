#include "platform/prefs_backup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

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
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for tests within one process.
    saveDir = fs::temp_directory_path() /
              ("grocer-backup-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(saveDir);
    save = saveDir / "prefs.db";
  }
  void TearDown() override {
    // Closes the database before its folder is removed.
    Quit();
    fs::remove_all(saveDir);
  }

  PrefsOpenResult Start(const PrefsOpenOptions& options = {}) {
    Quit();
    PrefsOpenResult opened = SqlitePrefsStore::Open(saveDir, options);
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

  // What a backup file holds, read without opening it as a save.
  static std::map<std::string, PrefValue, std::less<>> Read(const fs::path& file) {
    fs::path alone = file.parent_path() / ("read-" + file.filename().string());
    fs::remove_all(alone);
    fs::create_directories(alone);
    fs::copy_file(file, alone / "prefs.db");
    PrefsOpenOptions quiet;
    quiet.startUpBackup = false;
    std::map<std::string, PrefValue, std::less<>> values = SqlitePrefsStore::Open(alone, quiet).values;
    fs::remove_all(alone);
    return values;
  }
  std::vector<std::string> BackupBytes() const {
    std::vector<std::string> bytes;
    for (int n = 1; n <= kPrefsBackupCount; ++n) bytes.push_back(ReadFileBytes(PrefsBackupPath(save, n)));
    return bytes;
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
  // Backup 1 is the newest. The 50 is in none of them, as no start followed the session that saved
  // it.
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
  // Gives the next start a save with something in it, since an empty one is not copied.
  PlayASession(5);
  Start();
  ASSERT_EQ(store->backups().taken(), 1) << "the start-up copy";
  // With no wait left, only the unchanged content can hold back a copy.
  store->backups().interval = std::chrono::milliseconds(0);
  PlayerPrefs::Save();
  store->Flush();
  EXPECT_EQ(store->backups().taken(), 1) << "nothing changed";
  PlayerPrefs::SetFloat("Currency", 6);
  PlayerPrefs::Save();
  store->Flush();
  EXPECT_EQ(store->backups().taken(), 2);
  // Now the content has changed and only the interval holds the copy back.
  store->backups().interval = std::chrono::hours(1);
  PlayerPrefs::SetFloat("Currency", 7);
  PlayerPrefs::Save();
  store->Flush();
  EXPECT_EQ(store->backups().taken(), 2) << "the interval has not passed";
}

// What a power cut or a full disk leaves of a save: the game goes on from the newest backup, as
// for a damaged file, instead of starting a new game that the next launches copy over the backups.
TEST_F(PrefsBackupTest, AnEmptyOrMissingSaveGoesOnFromTheNewestBackup) {
  struct Case {
    const char* what;
    const char* said;  ///< part of the warning
    std::function<void()> blank;
  };
  const Case cases[] = {
      {"zero-length file", "was empty", [this] { WriteFileBytes(save, ""); }},
      {"missing file", "was missing", [this] { fs::remove(save); }},
      {"missing file beside a stray log", "was missing",
       [this] {
         fs::remove(save);
         WriteFileBytes(fs::path(save.string() + "-wal"), std::string(100, 'w'));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Quit();
    fs::remove_all(saveDir);
    for (float currency : {10.0f, 20.0f, 30.0f, 40.0f}) PlayASession(currency);
    c.blank();

    PrefsOpenResult opened = Start();
    EXPECT_TRUE(opened.restoredFromBackup);
    EXPECT_EQ(PlayerPrefs::GetFloat("Currency"), 30);
    EXPECT_NE(opened.warning.find(c.said), std::string::npos) << opened.warning;
    EXPECT_NE(opened.warning.find(PrefsBackupPath(save, 1).string()), std::string::npos) << opened.warning;
    Quit();
    for (int launch = 0; launch < kPrefsBackupCount; ++launch) Start();
    Quit();
    EXPECT_EQ(Read(PrefsBackupPath(save, kPrefsBackupCount)).at("Currency").f, 10) << "the oldest copy is still there";
  }
}

// A launch copies the save only when it changed since the newest copy, and a run that only reads
// or replaces the save (an export, an import) never does.
TEST_F(PrefsBackupTest, ALaunchCopiesTheSaveOnlyWhenItChangedSinceTheNewestCopy) {
  struct Case {
    const char* what;
    bool changed;  ///< the save was changed after the last launch's copy
    bool startUpBackup;
    bool copied;
  };
  for (const Case& c :
       {Case{"a launch after play", true, true, true}, Case{"a launch with nothing new", false, true, false},
        Case{"an export or an import", true, false, false}}) {
    SCOPED_TRACE(c.what);
    Quit();
    fs::remove_all(saveDir);
    for (float currency : {10.0f, 20.0f, 30.0f}) PlayASession(currency);
    Start();  // copies the 30
    if (c.changed) PlayerPrefs::SetFloat("Currency", 31);
    Quit();
    const std::vector<std::string> before = BackupBytes();
    PrefsOpenOptions options;
    options.startUpBackup = c.startUpBackup;
    for (int launch = 0; launch < kPrefsBackupCount; ++launch) Start(options);
    Quit();
    for (const auto& entry : fs::directory_iterator(saveDir)) {
      const std::string name = entry.path().filename().string();
      EXPECT_FALSE(name.find(".backup-") != std::string::npos && (name.ends_with("-shm") || name.ends_with("-wal")))
          << name << ": looking at a copy leaves nothing beside it";
    }
    if (c.copied) {
      EXPECT_EQ(Read(PrefsBackupPath(save, 1)).at("Currency").f, 31);
      EXPECT_EQ(Read(PrefsBackupPath(save, 2)).at("Currency").f, 30) << "one copy, not one a launch";
    } else {
      EXPECT_EQ(BackupBytes(), before);
    }
  }
}

// However often a save that holds less (a lost save started over, a lower stage) is copied, the
// fuller copy it would push out stays.
TEST_F(PrefsBackupTest, ACopyThatHoldsMoreIsNeverRotatedAwayForOneThatHoldsLess) {
  struct Case {
    const char* what;
    std::function<void()> shrink;  ///< what the save loses
  };
  const Case cases[] = {
      {"fewer keys", [] { PlayerPrefs::DeleteAll(); }},
      {"an earlier stage", [] { PlayerPrefs::SetInt("NavmeshLevel", 0); }},
  };
  PrefsOpenOptions options;
  options.stageKey = "NavmeshLevel";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Quit();
    fs::remove_all(saveDir);
    Start(options);
    for (int i = 0; i < 40; ++i) PlayerPrefs::SetInt("BaseItemListShelf" + std::to_string(i), 1);
    PlayerPrefs::SetInt("NavmeshLevel", 2);
    for (float currency : {10.0f, 20.0f, 30.0f, 40.0f}) {
      PlayerPrefs::SetFloat("Currency", currency);
      Start(options);
    }
    c.shrink();
    for (float currency : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
      PlayerPrefs::SetFloat("Currency", currency);
      Start(options);
    }
    Quit();
    ASSERT_TRUE(fs::exists(PrefsKeptBackupPath(save)));
    std::map<std::string, PrefValue, std::less<>> kept = Read(PrefsKeptBackupPath(save));
    EXPECT_EQ(kept.size(), 42u);
    EXPECT_EQ(kept.at("NavmeshLevel").i, 2);

    // And a save lost after that still finds it.
    for (int n = 1; n <= kPrefsBackupCount; ++n) WriteFileBytes(PrefsBackupPath(save, n), std::string(4096, 'z'));
    WriteFileBytes(save, "");
    PrefsOpenResult opened = Start(options);
    EXPECT_TRUE(opened.restoredFromBackup);
    EXPECT_EQ(PlayerPrefs::GetInt("NavmeshLevel"), 2);
  }
}

}  // namespace
}  // namespace grocer
