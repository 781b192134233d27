// Export and import of the save: what is exported comes back bit for bit, and a file with one bad
// entry is refused whole, naming the entry, with the save left as it was.
#include "app/save_transfer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/sqlite_prefs_store.h"
#include "support/app_runner.h"
#include "support/case_names.h"

namespace grocer {
namespace {

using testing::AppRun;
using testing::RunGame;
using testing::TempDir;

TEST(SaveTransfer, ExportedValuesComeBackWithTheirTypesAndExactBits) {
  SavedValues values = {
      {"Currency", {PrefValue::Type::Float, 0, 1234.567f}},
      {"Tiny", {PrefValue::Type::Float, 0, std::numeric_limits<float>::denorm_min()}},
      {"Largest", {PrefValue::Type::Float, 0, -std::numeric_limits<float>::max()}},
      {"NegativeZero", {PrefValue::Type::Float, 0, -0.0f}},
      {"QuestLevel", {PrefValue::Type::Int, 7, 0}},
      {"Lowest", {PrefValue::Type::Int, std::numeric_limits<int>::min(), 0}},
      {"BaseItemList Gemüse Regal 🍎", {PrefValue::Type::Int, 1, 0}},
  };
  SavedValues back;
  std::string error;
  ASSERT_TRUE(SaveFromJson(SaveToJson(values), "save.json", back, error)) << error;
  ASSERT_EQ(back.size(), values.size());
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    // Stops here if the key was lost, so the lines below compare a value that was really read
    // back.
    ASSERT_TRUE(back.contains(key));
    EXPECT_EQ(back[key].type, value.type);
    EXPECT_EQ(back[key].i, value.i);
    // Bits are compared because `-0.0f == 0.0f` is true: a plain comparison would not notice that
    // NegativeZero had lost its sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back[key].f), std::bit_cast<std::uint32_t>(value.f));
  }
}

TEST(SaveTransfer, NonFiniteValuesAreLeftOutOfAnExportAndNamed) {
  SavedValues values = {{"Currency", {PrefValue::Type::Float, 0, std::numeric_limits<float>::quiet_NaN()}},
                        {"Popularity", {PrefValue::Type::Float, 0, 50}}};
  std::string skipped, error;
  SavedValues back;
  // JSON has no way to write NaN, so the export drops that entry and the remaining text still has
  // to import. The dropped key is reported through the optional second argument, in quotes.
  ASSERT_TRUE(SaveFromJson(SaveToJson(values, &skipped), "save.json", back, error)) << error;
  EXPECT_EQ(skipped, "\"Currency\"");
  EXPECT_EQ(back.size(), 1u);
}

struct BadSave {
  const char* what;
  std::string text;
  std::string messageHas;
};
void PrintTo(const BadSave& c, std::ostream* os) { *os << c.what; }

// The entry is pasted in as raw JSON text, which lets a case pass something that is no object,
// such as `7`. It comes after a good Currency entry, so messages speak of entry 2, a second
// Currency is a duplicate, and a reader that kept what it had read so far would be caught with one
// value.
std::string WithEntry(const std::string& entry) {
  return R"({"grocer save": 1, "keys": [{"key": "Currency", "type": "float", "value": 5}, )" + entry + "]}";
}

class RefusedSaveFile : public ::testing::TestWithParam<BadSave> {};

TEST_P(RefusedSaveFile, NamesTheFileAndTheEntryAndKeepsNothing) {
  // Starts with an entry on purpose: finding `out` empty afterwards shows that a refusal clears
  // it, not merely that nothing was added.
  SavedValues out = {{"Left", {}}};
  std::string error;
  EXPECT_FALSE(SaveFromJson(GetParam().text, "my save.json", out, error));
  EXPECT_TRUE(out.empty()) << "nothing half-read is handed out";
  // `rfind` with position 0 can match at the very start and nowhere else, so the message has to
  // begin with the file name.
  EXPECT_EQ(error.rfind("my save.json: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().messageHas), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

// Several numbers sit just past a limit. 2147483648 is one more than the largest 32-bit int.
// 18446744073709551615 is the largest unsigned 64-bit value and would turn into -1, a valid int,
// if it were cast to signed before the range check. 1e39 fits a double but not a float, whose
// largest value is about 3.4e38, while 1e999 does not even fit a double and gets a different
// message. Currency2 is used as a key so that these cases do not meet the duplicate check instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSaveFile,
    ::testing::Values(
        BadSave{"not json", "Currency=5", "not valid JSON"},
        BadSave{"truncated", R"({"grocer save": 1, "keys": [{"key": "Currency", "ty)", "not valid JSON"},
        BadSave{"invalid utf8", "{\"grocer save\": 1, \"keys\": [{\"key\": \"Caf\xc3\", \"type\": \"int\", \"value\": 1}]}",
                "not valid JSON"},
        BadSave{"another program's json", R"({"name": "scores"})", "not a grocer save"},
        BadSave{"newer format", R"({"grocer save": 2, "keys": []})", "format 2"},
        BadSave{"no keys list", R"({"grocer save": 1, "keys": {}})", "\"keys\""},
        BadSave{"entry not an object", WithEntry("7"), "entry 2: it is not an object"},
        BadSave{"empty key", WithEntry(R"({"key": "", "type": "int", "value": 1})"), "entry 2: its key is empty"},
        BadSave{"key too long", WithEntry(R"({"key": ")" + std::string(600, 'k') + R"(", "type": "int", "value": 1})"),
                "more than 512"},
        BadSave{"control character in key", WithEntry(R"({"key": "Cur\u0000rency", "type": "int", "value": 1})"),
                "control character"},
        BadSave{"unknown type", WithEntry(R"({"key": "Sound", "type": "bool", "value": 1})"), "key \"Sound\""},
        BadSave{"text value", WithEntry(R"({"key": "Sound", "type": "int", "value": "1"})"), "whole number"},
        BadSave{"fraction as int", WithEntry(R"({"key": "Sound", "type": "int", "value": 1.5})"), "whole number"},
        BadSave{"int past 32 bits", WithEntry(R"({"key": "Sound", "type": "int", "value": 2147483648})"), "32-bit"},
        BadSave{"huge unsigned int", WithEntry(R"({"key": "Sound", "type": "int", "value": 18446744073709551615})"),
                "32-bit"},
        BadSave{"float past the float range", WithEntry(R"({"key": "Currency2", "type": "float", "value": 1e39})"),
                "float range"},
        BadSave{"float overflowing a double", WithEntry(R"({"key": "Currency2", "type": "float", "value": 1e999})"),
                "number overflow"},
        BadSave{"null value", WithEntry(R"({"key": "Currency2", "type": "float", "value": null})"), "must be a number"},
        BadSave{"missing value", WithEntry(R"({"key": "Currency2", "type": "float"})"), "no \"value\""},
        BadSave{"unknown field", WithEntry(R"({"key": "Sound", "type": "int", "value": 1, "note": 2})"), "\"note\""},
        BadSave{"key twice", WithEntry(R"({"key": "Currency", "type": "float", "value": 6})"), "appears twice"}),
    [](const ::testing::TestParamInfo<BadSave>& info) { return testing::CaseName(info.param.what); });

// Both flags through the real command line: a save moves to another folder whole, and a bad file
// changes nothing in the save it was meant for.
TEST(SaveTransfer, ACommandLineRoundTripMovesTheSaveAndABadFileChangesNothing) {
  TempDir from("export-from"), to("export-to");
  AppRun set = RunGame({"--headless", "--frames", "1", "--save-dir", from.str(), "--set-float", "Currency=777.25",
                        "--set-int", "QuestLevel=3"});
  ASSERT_EQ(set.code, 0) << set.err;
  std::string file = (from.path() / "save.json").string();
  AppRun exported = RunGame({"--save-dir", from.str(), "--export-save", file});
  ASSERT_EQ(exported.code, 0) << exported.err;

  // The target gets a save of its own that differs in both ways an import must handle: QuestLevel
  // has another value, and Stray does not exist in the source.
  AppRun other = RunGame({"--headless", "--frames", "1", "--save-dir", to.str(), "--set-int", "QuestLevel=9",
                          "--set-int", "Stray=1"});
  ASSERT_EQ(other.code, 0) << other.err;
  // The first entry of this file is good and the second is not, because 1.5 is no int. An import
  // that applied entries as it read them would already have changed Currency by the time it
  // failed.
  std::string bad = to.File("bad.json", WithEntry(R"({"key": "QuestLevel", "type": "int", "value": 1.5})"));
  AppRun refused = RunGame({"--save-dir", to.str(), "--import-save", bad});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("bad.json: cannot import the save: entry 2 (key \"QuestLevel\")"), std::string::npos)
      << refused.err;
  // The store is opened directly, so the check sees what is on disk and not what a game run
  // reports.
  EXPECT_EQ(SqlitePrefsStore::Open(to.path()).values.at("QuestLevel").i, 9) << "nothing was imported";

  AppRun imported = RunGame({"--save-dir", to.str(), "--import-save", file});
  ASSERT_EQ(imported.code, 0) << imported.err;
  // `values` is copied out because the opened store is a temporary that is gone at the end of the
  // statement.
  SavedValues now = SqlitePrefsStore::Open(to.path()).values;
  SavedValues was = SqlitePrefsStore::Open(from.path()).values;
  // Equal sizes cover the keys not looked up by name below: an import that merged would leave
  // Stray behind and give one entry too many.
  ASSERT_EQ(now.size(), was.size()) << "the import replaces the save; keys it lacks are gone";
  EXPECT_FALSE(now.contains("Stray"));
  EXPECT_EQ(now.at("QuestLevel").i, 3);
  // 777.25 has an exact binary form, so it can be compared without a tolerance after passing
  // through the command line, the store and the JSON file.
  EXPECT_EQ(now.at("Currency").f, 777.25f);
}

TEST(SaveTransfer, AFileTooLargeOrMissingIsRefusedBeforeReading) {
  TempDir dir("import-size");
  // One byte over the cap. The content is blanks, which are not valid JSON either, so a message
  // with "MiB" shows that the size was checked before any parsing.
  std::string huge = dir.File("huge.json", std::string(kMaxSaveFileBytes + 1, ' '));
  SavedValues out;
  std::string error;
  EXPECT_FALSE(ReadSaveFile(huge, out, error));
  EXPECT_NE(error.find("MiB"), std::string::npos) << error;
  EXPECT_FALSE(ReadSaveFile(dir.str() + "/none.json", out, error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
  // The folder exists, so it must be told apart from the missing file above and gets a different
  // message.
  EXPECT_FALSE(ReadSaveFile(dir.str(), out, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// --export-save writes a regular file and nothing else: what is at the target decides whether the
// export may replace it, a link planted at a temporary name is never followed, and the save it
// was read from and any file a link points to are left as they were.
struct ExportTarget {
  const char* what;
  std::function<std::string(const std::filesystem::path& dir)> place;  ///< makes the target; returns its path
  std::string refusal;  ///< in the one-line message; empty: the export is written
};
void PrintTo(const ExportTarget& c, std::ostream* os) { *os << c.what; }

std::string Precious(const std::filesystem::path& dir) {
  std::ofstream(dir / "victim.txt") << "precious";
  return (dir / "victim.txt").string();
}

class ExportTargetCase : public ::testing::TestWithParam<ExportTarget> {};

TEST_P(ExportTargetCase, WritesOnlyARegularFileOutsideTheSave) {
  TempDir dir("export-target");
  std::string start =
      dir.File("start.json", R"({"grocer save": 1, "keys": [{"key": "QuestLevel", "type": "int", "value": 3}]})");
  std::string save = dir.str() + "/save";
  ASSERT_EQ(RunGame({"--save-dir", save, "--import-save", start}).code, 0);
  Precious(dir.path());
  std::string target = GetParam().place(dir.path());

  AppRun exported = RunGame({"--save-dir", save, "--export-save", target});
  if (GetParam().refusal.empty()) {
    ASSERT_EQ(exported.code, 0) << exported.err;
    SavedValues back;
    std::string error;
    ASSERT_TRUE(ReadSaveFile(target, back, error)) << error;
    EXPECT_EQ(back.at("QuestLevel").i, 3);
  } else {
    EXPECT_EQ(exported.code, 1);
    EXPECT_EQ(exported.err.rfind("grocer: " + target + ": cannot export the save there: ", 0), 0u) << exported.err;
    EXPECT_NE(exported.err.find(GetParam().refusal), std::string::npos) << exported.err;
    EXPECT_EQ(std::count(exported.err.begin(), exported.err.end(), '\n'), 1) << exported.err;
  }
  EXPECT_EQ(testing::ReadAllText(dir.path() / "victim.txt"), "precious");
  EXPECT_EQ(SqlitePrefsStore::Open(save).values.at("QuestLevel").i, 3) << "the save is as it was";
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".partial-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportTargetCase,
    ::testing::Values(ExportTarget{"a new file", [](const auto& dir) { return (dir / "out.json").string(); }, ""},
                      ExportTarget{"an older export",
                                   [](const auto& dir) {
                                     std::ofstream(dir / "out.json") << "{}";
                                     return (dir / "out.json").string();
                                   },
                                   ""},
                      ExportTarget{"a link planted at the temporary name",
                                   [](const auto& dir) {
                                     std::filesystem::create_symlink(dir / "victim.txt", dir / "out.json.partial");
                                     return (dir / "out.json").string();
                                   },
                                   ""},
                      ExportTarget{"a folder",
                                   [](const auto& dir) {
                                     std::filesystem::create_directory(dir / "out");
                                     return (dir / "out").string();
                                   },
                                   "it is a folder, not a regular file"},
                      ExportTarget{"a link to a file",
                                   [](const auto& dir) {
                                     std::filesystem::create_symlink(dir / "victim.txt", dir / "out.json");
                                     return (dir / "out.json").string();
                                   },
                                   "it is a symbolic link"},
                      ExportTarget{"a FIFO",
                                   [](const auto& dir) {
                                     ::mkfifo((dir / "pipe").c_str(), 0600);
                                     return (dir / "pipe").string();
                                   },
                                   "it is a FIFO"},
                      // Root could replace /dev/null itself, should the check ever break: it gets a null device
                      // of its own in the test's folder.
                      ExportTarget{"a device",
                                   [](const auto& dir) {
                                     if (::geteuid() != 0) return std::string("/dev/null");
                                     ::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3));
                                     return (dir / "null").string();
                                   },
                                   "it is a device"},
                      ExportTarget{"the live save",
                                   [](const auto& dir) { return (dir / "save" / "prefs.db").string(); },
                                   "it is part of the save itself"},
                      ExportTarget{"the live save by another path",
                                   [](const auto& dir) { return (dir / "save" / ".." / "save" / "prefs.db").string(); },
                                   "it is part of the save itself"},
                      ExportTarget{"a backup of the save",
                                   [](const auto& dir) { return (dir / "save" / "prefs.db.backup-1").string(); },
                                   "it is part of the save itself"}),
    [](const ::testing::TestParamInfo<ExportTarget>& info) { return testing::CaseName(info.param.what); });

// A save folder with no save in it is a wrong command line, not an empty save: nothing is made
// there and no file of no values is written (importing one would wipe a save).
TEST(SaveTransfer, AnExportFromAFolderWithNoSaveIsRefusedAndMakesNothing) {
  TempDir dir("export-none");
  std::string file = dir.str() + "/out.json";
  struct Case {
    std::string saveDir, messageHas;
  } cases[] = {{dir.str() + "/typo", "no save to export: there is no such folder"},
               {dir.str(), "no save to export: the folder holds no prefs.db"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saveDir);
    AppRun run = RunGame({"--save-dir", c.saveDir, "--export-save", file});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "grocer: " + c.saveDir + ": " + c.messageHas + "\n");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "typo"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.db"));
  }
  SqlitePrefsStore::Open(dir.path() / "empty");  // a save with no values at all
  AppRun empty = RunGame({"--save-dir", dir.str() + "/empty", "--export-save", file});
  EXPECT_EQ(empty.code, 1);
  EXPECT_NE(empty.err.find("prefs.db: the save holds no values, so nothing was exported"), std::string::npos)
      << empty.err;
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A file of no values (what an export of a mistyped save folder used to write) would wipe the
// save it is imported into: it is refused and the save keeps its values.
TEST(SaveTransfer, AFileOfNoValuesIsNotImported) {
  TempDir dir("import-empty");
  std::string start =
      dir.File("start.json", R"({"grocer save": 1, "keys": [{"key": "QuestLevel", "type": "int", "value": 3}]})");
  ASSERT_EQ(RunGame({"--save-dir", dir.str() + "/save", "--import-save", start}).code, 0);
  std::string empty = dir.File("empty.json", R"({"grocer save": 1, "keys": []})");
  AppRun run = RunGame({"--save-dir", dir.str() + "/save", "--import-save", empty});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "grocer: " + empty +
                         ": cannot import the save: it holds no saved values, and importing it would wipe the save\n");
  EXPECT_EQ(SqlitePrefsStore::Open(dir.path() / "save").values.at("QuestLevel").i, 3);
}

}  // namespace
}  // namespace grocer
