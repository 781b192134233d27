// Analytics: reports reach the file and memory, the file stays bounded by rotating, and an
// unwritable folder costs the reports' file, never the game.
#include "platform/analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/app_runner.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

using nlohmann::json;

// Drives analytics from outside: open a file, send reports, close it, then read the file back as
// one JSON value per line and compare it with the reports kept in memory. The open file and the
// memory are static state shared by all callers, so the fixture closes the file after each of its
// tests. The size rule is tried apart with plain numbers, and the last test runs the whole game
// and looks only at what it left on disk. A broken line makes the parse throw, while a missing
// file reads as no lines.
std::vector<json> Lines(const std::filesystem::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

struct RotationCase {
  const char* name;
  size_t fileBytes, lineBytes, maxBytes;
  bool rotates;
};
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class AnalyticsRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(AnalyticsRotation, RotatesOnlyWhenTheLineWouldPassTheBound) {
  const RotationCase& c = GetParam();
  EXPECT_EQ(AnalyticsNeedsRotation(c.fileBytes, c.lineBytes, c.maxBytes), c.rotates);
}

// Reaching the bound is allowed, passing it is not: 90 + 10 = 100 stays, 91 + 10 = 101 rotates. A
// line longer than the whole bound still goes into an empty file, since rotating would gain it no
// room, but a single byte already there is enough to rotate first.
INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsRotation,
                         ::testing::Values(RotationCase{"EmptyFile", 0, 10, 100, false},
                                           RotationCase{"FitsExactly", 90, 10, 100, false},
                                           RotationCase{"OneByteOver", 91, 10, 100, true},
                                           RotationCase{"HugeLineIntoEmptyFile", 0, 500, 100, false},
                                           RotationCase{"HugeLineAfterOthers", 1, 500, 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class AnalyticsFile : public testing::EngineTest {
 protected:
  // The file must be closed here too, because a failed ASSERT leaves a test early and some tests
  // never close it; left open, it would take the next test's reports.
  void TearDown() override {
    Analytics::CloseFile();
    EngineTest::TearDown();
  }
};

TEST_F(AnalyticsFile, EachReportIsOneJsonLineWithNameFieldsAndGameTime) {
  testing::TempDir dir("analytics-lines");
  Analytics::OpenFile(dir.path() / "analytics.jsonl");
  // The 30 steps make the 0.5 s of game time expected below, so one step is 1/60 s.
  Step(30);
  Analytics::Send("NewAreaUnlocked", {{"stage", 2}});
  Analytics::Send(Analytics::kGameplayStarted);
  Analytics::CloseFile();

  std::vector<json> lines = Lines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "NewAreaUnlocked");
  EXPECT_EQ(lines[0]["fields"], (json{{"stage", 2}}));
  EXPECT_NEAR(lines[0]["time"].get<double>(), 0.5, 1e-6);
  // A missing key would read as null, which differs from an empty object, so fields must be
  // written even for a report sent without any.
  EXPECT_EQ(lines[1]["fields"], json::object());
  ASSERT_EQ(Analytics::Sent().size(), 2u);
  EXPECT_EQ(Analytics::SentNamed("NewAreaUnlocked")[0].fields["stage"], 2);
}

TEST_F(AnalyticsFile, AFullFileRotatesSoTheReportsStayBounded) {
  testing::TempDir dir("analytics-rotate");
  const auto file = dir.path() / "analytics.jsonl";
  const size_t bound = 400;
  Analytics::OpenFile(file, bound);
  // The event name alone is 12 bytes, so 40 lines hold at least 480 and must pass the bound of 400
  // at least once.
  for (int i = 0; i < 40; ++i) Analytics::Send("LevelStarted", {{"level", i}});
  Analytics::CloseFile();

  ASSERT_TRUE(std::filesystem::exists(Analytics::RotatedFile(file)));
  EXPECT_EQ(Analytics::RotatedFile(file).filename(), "analytics.1.jsonl");
  EXPECT_LE(std::filesystem::file_size(file), bound);
  EXPECT_LE(std::filesystem::file_size(Analytics::RotatedFile(file)), bound);
  std::vector<json> newest = Lines(file);
  ASSERT_FALSE(newest.empty());
  EXPECT_EQ(newest.back()["fields"]["level"], 39) << "the newest report is in the current file";
}

TEST_F(AnalyticsFile, ReopeningAppendsAndCountsWhatIsAlreadyThere) {
  testing::TempDir dir("analytics-append");
  const auto file = dir.path() / "analytics.jsonl";
  Analytics::OpenFile(file, 200);
  for (int i = 0; i < 3; ++i) Analytics::Send("A", {{"n", i}});
  // Opened again with the first reports still in it, as a second run would; counting from zero
  // here could let the file grow past its 200 bytes.
  Analytics::OpenFile(file, 200);
  for (int i = 0; i < 3; ++i) Analytics::Send("B", {{"n", i}});
  Analytics::CloseFile();
  EXPECT_LE(std::filesystem::file_size(file), 200u) << "the second run knew the file's size";
}

TEST_F(AnalyticsFile, AnUnwritableFileKeepsTheReportsInMemory) {
  Analytics::OpenFile("/nonexistent-folder/analytics.jsonl");
  Analytics::Send("NewAreaUnlocked", {{"stage", 1}});
  EXPECT_EQ(Analytics::Sent().size(), 1u);
  EXPECT_TRUE(Log::Contains("/nonexistent-folder/analytics.jsonl"));
}

TEST_F(AnalyticsFile, MemoryKeepsOnlyTheNewestReports) {
  // Sending twice what memory holds forces old reports out; counting from 0, the newest one
  // carries twice the limit less one.
  for (size_t i = 0; i < Analytics::kMemoryEvents * 2; ++i) Analytics::Send("N", {{"i", i}});
  EXPECT_LE(Analytics::Sent().size(), Analytics::kMemoryEvents);
  EXPECT_EQ(Analytics::Sent().back().fields["i"], Analytics::kMemoryEvents * 2 - 1);
}

TEST(AnalyticsApp, AHeadlessRunWritesItsReportsInTheSaveFolder) {
  testing::TempDir save("analytics-run");
  testing::AppRun run = testing::RunGame({"--headless", "--seconds", "6", "--save-dir", save.str()});
  // Stops here if the run failed, as its file would then prove nothing.
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> lines = Lines(save.path() / "analytics.jsonl");
  std::vector<std::string> names;
  for (const json& line : lines) names.push_back(line["event"]);
  EXPECT_NE(std::find(names.begin(), names.end(), "GameplayStarted"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "LevelStarted"), names.end()) << "the first quest began";
}

}  // namespace
}  // namespace grocer
