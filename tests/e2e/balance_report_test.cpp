// --report DIR played headless: a short day in a bought store (customers served, notes banked, a
// stage opened) and a fresh store whose first quests are skipped; the report's series end where
// the state dump ends, its charts parse as SVG and its overview is a PNG of the promised size.
#include <gtest/gtest.h>

#include <expat.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "report/overview_picture.h"
#include "report/run_series.h"
#include "support/app_runner.h"
#include "support/case_names.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::Pref;
using testing::RunGame;
using testing::TempDir;

// Plays three headless games with a report folder and compares the files they leave with the state
// dump of the same run. The runs are made once for the whole suite, and the tests then only read
// their output: the JSON series, the SVG charts and the overview picture. A further run in a
// virtual X window repeats the comparison with real frames, and the last cases check that an
// unusable report folder is refused at the start. The timing checks follow from the waits in the
// scripts, so changing a script means changing the numbers in its tests.
json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// Adds up the sales of every object that has a checkout, so the total does not depend on how many
// tills the store has.
int SalesInDump(const json& state) {
  int sales = 0;
  for (const json& o : state["objects"])
    if (o.contains("checkout")) sales += o["checkout"]["sales"].get<int>();
  return sales;
}

// What an SVG file holds, read by a real XML parser: the root's name, and how often each element
// and each class occurs.
struct SvgOutline {
  bool wellFormed = false;
  std::string error, root;
  std::map<std::string, int> elements, classes;
  // The points attribute of the last element that has one.
  std::string seriesPoints;
};

// Fills the outline as expat reports each opening tag. If the text is malformed, wellFormed is
// false and the counts cover only the part before the error.
SvgOutline ParseSvg(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SvgOutline outline;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  // The handler captures nothing, because expat takes a plain function pointer. The outline
  // reaches it through the user data.
  XML_SetUserData(parser, &outline);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& o = *static_cast<SvgOutline*>(data);
    // Tags arrive in document order, so the first one is the root.
    if (o.root.empty()) o.root = name;
    ++o.elements[name];
    // Expat passes names and values in turn, ended by a null pointer: the name is at i and its
    // value at i + 1.
    for (int i = 0; attributes[i]; i += 2) {
      // The whole attribute is the key, so an element with two classes would be counted under both
      // names joined by a space.
      if (std::string(attributes[i]) == "class") ++o.classes[attributes[i + 1]];
      if (std::string(attributes[i]) == "points") o.seriesPoints = attributes[i + 1];
    }
  });
  // The final 1 marks this as the last piece of input, so expat also reports a document that ends
  // too early.
  outline.wellFormed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  // The error has to be read before the parser is freed.
  if (!outline.wellFormed) outline.error = XML_ErrorString(XML_GetErrorCode(parser));
  XML_ParserFree(parser);
  return outline;
}

// Three runs shared by the suite: they are the slow part.
class BalanceReport : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The tests share these results and must not
  // change them.
  static void SetUpTestSuite() {
    store_ = new TempDir("report-store");
    std::vector<std::string> args = {"--headless", "--save-dir", (store_->path() / "save").string(), "--report",
                                     (store_->path() / "report").string(), "--dump-state", "--set-int", "QuestLevel=1000",
                                     "--set-int", "ShelveZone_VegetableStage0Shelves=1", "--set-int",
                                     "CheckOutZone_0Stage0CheckOut=1"};
    // Sets eight item keys for the vegetable shelf, numbered 0 to 7, so there is something to sell
    // without a delivery first.
    for (int i = 0; i < 8; ++i) args.insert(args.end(), {"--set-int", "BaseItemListShelveZone_VegetableShelfVegetable" + std::to_string(i) + "=1"});
    // Key Up credits the developer money. The shopkeeper then serves at the till for 25 s and
    // collects the notes, and key O opens the next stage. The last 4 s leave time between that
    // opening and the end of the run.
    std::string script = store_->File("day.txt",
                                      "wait 5.5\nkey Up\n"
                                      "walkto Store/Stage0/TillArea/PlayerPoint\nwait 25\n"
                                      "walkto Store/Stage0/TillArea/MoneyArea\nwait 3\n"
                                      "key O\nwait 4\n");
    args.insert(args.end(), {"--script", script});
    storeRun_ = new AppRun(RunGame(args));

    fresh_ = new TempDir("report-fresh");
    // Each key Right skips a quest, at 6 s and at 8 s. The walk starts at 9 s and ends at 17 s,
    // and the shopkeeper then stands for 8 s.
    std::string skip = fresh_->File("skip.txt",
                                    "wait 6\nkey Right\nwait 2\nkey Right\nwait 1\n"
                                    "joystick 1 0\nwait 8\nrelease\nwait 8\n");
    freshRun_ = new AppRun(RunGame({"--headless", "--save-dir", (fresh_->path() / "save").string(), "--script", skip,
                                    "--report", (fresh_->path() / "report").string(), "--dump-state"}));

    // A day 10 s from its end: the end-of-day panel holds the store until its button is pressed.
    dayEnd_ = new TempDir("report-day-end");
    dayEndRun_ = new AppRun(RunGame({"--headless", "--seconds", "30", "--ads", "instant", "--set-float", "DayNight=350",
                                     "--save-dir", (dayEnd_->path() / "save").string(), "--report",
                                     (dayEnd_->path() / "report").string(), "--dump-state"}));
  }
  static void TearDownTestSuite() {
    delete storeRun_;
    delete freshRun_;
    delete dayEndRun_;
    delete store_;
    delete fresh_;
    delete dayEnd_;
  }
  static std::filesystem::path StoreReport() { return store_->path() / "report"; }
  static std::filesystem::path FreshReport() { return fresh_->path() / "report"; }

  // Static, because gtest builds a new fixture object for each test and members of that object
  // could not carry the runs over.
  static TempDir *store_, *fresh_, *dayEnd_;
  static AppRun *storeRun_, *freshRun_, *dayEndRun_;
};
TempDir *BalanceReport::store_ = nullptr, *BalanceReport::fresh_ = nullptr, *BalanceReport::dayEnd_ = nullptr;
AppRun *BalanceReport::storeRun_ = nullptr, *BalanceReport::freshRun_ = nullptr, *BalanceReport::dayEndRun_ = nullptr;

TEST_F(BalanceReport, HoldsEverySeriesSampledEveryTenSecondsAndAtTheEnd) {
  ASSERT_EQ(storeRun_->code, 0) << storeRun_->err;
  json report = ReadJson(StoreReport() / "report.json");
  const json& seconds = report["seconds"];
  // A run of more than 30 s has samples at 0, 10, 20 and 30 s and one at its end.
  ASSERT_GE(seconds.size(), 5u);
  for (size_t i = 1; i < seconds.size(); ++i) EXPECT_GT(seconds[i].get<double>(), seconds[i - 1].get<double>()) << i;
  // Leaves out the first sample and the last, since the last falls wherever the run ends. Sample
  // 3, for example, belongs at 30 s.
  for (size_t i = 1; i + 1 < seconds.size(); ++i) EXPECT_NEAR(seconds[i].get<double>(), 10.0 * i, 0.05) << i;
  // Headless frames are 1/60 s of the run clock.
  EXPECT_NEAR(seconds.back().get<double>(), storeRun_->State()["frame"].get<double>() / 60, 0.01) << "the last sample is the end";
  for (const SeriesInfo& info : ChartedSeries()) {
    ASSERT_TRUE(report["series"].contains(info.key)) << info.key;
    // A value is matched to its time by position alone, so a series of another length would be
    // drawn at the wrong times.
    EXPECT_EQ(report["series"][info.key].size(), seconds.size()) << info.key;
    EXPECT_EQ(report["last"][info.key], report["series"][info.key].back()) << info.key;
  }
  EXPECT_FALSE(report["idleDefinition"].get<std::string>().empty());
}

TEST_F(BalanceReport, EndsWhereTheStateDumpOfTheSameRunEnds) {
  // Covers both a store with sales and a fresh save, where some keys were never written.
  for (const AppRun* run : {storeRun_, freshRun_}) {
    ASSERT_EQ(run->code, 0) << run->err;
    json state = run->State();
    json last = ReadJson((run == storeRun_ ? StoreReport() : FreshReport()) / "report.json")["last"];
    EXPECT_FLOAT_EQ(last["balance"].get<float>(), Pref(state, "Currency").get<float>());
    EXPECT_EQ(last["questLevel"], state["quest"]["level"]);
    // A key missing from the save comes back as null, while the report gives the stage the game
    // starts with, 0. Popularity below is handled the same way with 50.
    EXPECT_EQ(last["stage"], Pref(state, "NavmeshLevel").is_null() ? json(0) : Pref(state, "NavmeshLevel"));
    EXPECT_FLOAT_EQ(last["popularity"].get<float>(),
                    Pref(state, "Popularity").is_null() ? 50.0f : Pref(state, "Popularity").get<float>());
    EXPECT_EQ(last["customersServed"], SalesInDump(state));
  }
}

TEST_F(BalanceReport, CountsTheDaysIncomeSalesAndTheStageOpened) {
  json report = ReadJson(StoreReport() / "report.json");
  const json& last = report["last"];
  EXPECT_GT(last["customersServed"].get<int>(), 0);
  // The developer key's 100 and the banked notes, all credited as income.
  EXPECT_GT(last["incomeTotal"].get<double>(), 100);
  EXPECT_GT(last["incomePerMinute"].get<double>(), 0);
  // The first entry is the stage the run starts on and the second is the one opened by key O.
  ASSERT_EQ(report["stageReached"].size(), 2u);
  EXPECT_EQ(report["stageReached"][1]["level"], 1);
  // Key O was pressed about 38 s in (the walks take a few seconds).
  EXPECT_GT(report["stageReached"][1]["seconds"].get<double>(), 35);
  EXPECT_LT(report["stageReached"][1]["seconds"].get<double>(), report["seconds"].back().get<double>());
}

TEST_F(BalanceReport, NotesEachQuestWhenItIsFirstReached) {
  ASSERT_EQ(freshRun_->code, 0) << freshRun_->err;
  json reached = ReadJson(FreshReport() / "report.json")["questReached"];
  // The starting quest and the two skips make three entries. Each quest is noted once, when it is
  // first reached.
  ASSERT_EQ(reached.size(), 3u) << reached;
  for (int level = 0; level < 3; ++level) EXPECT_EQ(reached[level]["level"], level);
  EXPECT_LT(reached[0]["seconds"].get<double>(), 0.1) << "a fresh save starts on its first quest";
  EXPECT_NEAR(reached[1]["seconds"].get<double>(), 6, 0.1);
  EXPECT_NEAR(reached[2]["seconds"].get<double>(), 8, 0.1);
}

TEST_F(BalanceReport, IdleTimeLeavesOutTheTimeTheShopkeeperWalked) {
  json report = ReadJson(FreshReport() / "report.json");
  double run = report["seconds"].back().get<double>(), idle = report["last"]["idleSeconds"].get<double>();
  // 9 s before the walk, 8 s walking, 8 s standing still at the end.
  EXPECT_LE(idle, run - 8);
  // The shopkeeper stands still for 8 s at the end, so 7 holds even if none of the time before the
  // walk is counted.
  EXPECT_GE(idle, 7);
  const json& series = report["series"]["idleSeconds"];
  // Idle time is a running total, so it can stay level but not fall.
  for (size_t i = 1; i < series.size(); ++i) EXPECT_GE(series[i].get<double>(), series[i - 1].get<double>());
}

TEST_F(BalanceReport, TimeTheStoresClockStoodStillIsCountedAndIsNoIdleTime) {
  ASSERT_EQ(dayEndRun_->code, 0) << dayEndRun_->err;
  // The other checks need a clock that is still stopped when the run ends.
  ASSERT_EQ(dayEndRun_->State()["timeScale"], 0) << "the day has ended";
  json report = ReadJson(dayEnd_->path() / "report" / "report.json");
  const json &seconds = report["seconds"], &stopped = report["series"]["stoppedSeconds"], &idle = report["series"]["idleSeconds"];
  // The loading scene, then 10 s of the day: the last 10 s or more of the 30 stand still.
  EXPECT_GE(stopped.back().get<double>(), 10);
  EXPECT_LE(stopped.back().get<double>(), 20);
  // Sample 1 is taken at 10 s, before the day can have ended.
  EXPECT_EQ(stopped[1], 0) << "the first 10 s ran";
  // While the clock stands, the shopkeeper is not idle: idle time stops growing.
  size_t last = seconds.size() - 1;
  // The clock has stood still for at least 10 s of the 30, so it had stopped by 20 s. The last two
  // samples both lie after that, and the idle total must be the same in each.
  EXPECT_NEAR(idle[last].get<double>(), idle[last - 1].get<double>(), 1e-9);
  // No second may count as both idle and stopped, so the two together cannot exceed the length of
  // the run.
  EXPECT_LE(idle.back().get<double>() + stopped.back().get<double>(), seconds.back().get<double>());
}

TEST_F(BalanceReport, EachChartIsAnSvgWithItsLineAndMarkers) {
  for (const SeriesInfo& info : ChartedSeries()) {
    SvgOutline svg = ParseSvg(StoreReport() / (std::string(info.key) + ".svg"));
    ASSERT_TRUE(svg.wellFormed) << info.key << ": " << svg.error;
    EXPECT_EQ(svg.root, "svg") << info.key;
    // Looking up a class that never occurred gives 0, so a missing line fails here as a plain
    // wrong count.
    EXPECT_EQ(svg.classes["series"], 1) << info.key;
    // The stage the run started on gets no marker, although stageReached lists it.
    EXPECT_EQ(svg.classes["stage"], 1) << info.key << ": the stage opened in the run";
    EXPECT_GE(svg.elements["text"], 6) << info.key << ": a title, tick values and axis labels";
    EXPECT_FALSE(svg.seriesPoints.empty()) << info.key;
  }
}

TEST_F(BalanceReport, TheOverviewIsAPngOfEveryChart) {
  int width = 0, height = 0, channels = 0;
  // The 4 asks for four bytes a pixel whatever the file holds, and the pixel arithmetic below
  // relies on that. The channels variable receives the file's own count.
  unsigned char* pixels = stbi_load((StoreReport() / "overview.png").string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
  EXPECT_EQ(width, kOverviewColumns * kOverviewCellWidth);
  EXPECT_EQ(height, OverviewHeight(ChartedSeries().size()));
  // The series' blue is drawn in every chart cell.
  auto blueIn = [&](int cell) {
    // Cells fill row by row below the heading. With 3 columns, for example, cell 4 would sit in
    // column 1 of row 1, counted from 0.
    int x0 = (cell % kOverviewColumns) * kOverviewCellWidth, y0 = kOverviewHeading + (cell / kOverviewColumns) * kOverviewCellHeight;
    for (int y = y0; y < y0 + kOverviewCellHeight; ++y)
      for (int x = x0; x < x0 + kOverviewCellWidth; ++x) {
        const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
        // Strong blue with little red. The red limit keeps white and light grey from matching,
        // since their blue is high too.
        if (p[2] > 150 && p[0] < 80) return true;
      }
    return false;
  };
  for (size_t cell = 0; cell < ChartedSeries().size(); ++cell) EXPECT_TRUE(blueIn(static_cast<int>(cell))) << cell;
  // The checks above do not leave the test when they fail, so the picture is freed in either case.
  stbi_image_free(pixels);
}

// The same report from a run in a real window under a virtual X server: its run clock counts real
// frames, and it too ends where the dump ends.
TEST(WindowedBalanceReport, EndsWhereTheWindowedRunsStateDumpEnds) {
  // The shell returns 0 only when both programs are found. Otherwise the test is skipped, not
  // failed.
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run or Xvfb is not installed: the windowed game cannot be tested here";
  TempDir dir("report-window");
  std::string script = dir.File("play.txt", "wait 0.5\nkey Up\nwait 1\n");
  // The command changes into the temporary folder first, so the relative report folder and the two
  // output files land there. The dummy audio driver removes the need for a sound device, and
  // timeout turns a hanging game into a failing status after 60 s.
  std::string command = "cd " + dir.str() + " && XDG_STATE_HOME=" + dir.str() + "/state SDL_AUDIODRIVER=dummy timeout 60 " +
                        "xvfb-run -a -s '-screen 0 720x1280x24' " + GROCER_BINARY + " --scene " + GROCER_ASSETS_DIR +
                        "/scenes/game.json --script " + script + " --save-dir " + dir.str() +
                        "/save --ads instant --dump-state --report report > out.txt 2> err.txt";
  int status = std::system(command.c_str());
  std::ifstream outFile(dir.path() / "out.txt");
  std::string out((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << out;
  // The dump starts at the last line that holds only an opening brace, and the + 1 steps over the
  // line break before it. If no such line is found, npos + 1 wraps to 0 and the whole output is
  // parsed.
  json state = json::parse(out.substr(out.rfind("\n{\n") + 1));
  json report = ReadJson(dir.path() / "report" / "report.json");
  EXPECT_FLOAT_EQ(report["last"]["balance"].get<float>(), Pref(state, "Currency").get<float>());
  EXPECT_GE(report["last"]["incomeTotal"].get<double>(), 100) << "the developer key's income";
  EXPECT_EQ(report["last"]["questLevel"], state["quest"]["level"]);
  // The script waits 1.5 s in all, so a clock that follows real frames has to pass 1.
  EXPECT_GT(report["seconds"].back().get<double>(), 1) << "the run clock counted real frames";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "report" / "overview.png"));
}

struct UnwritableDir {
  const char* what;
  // A function rather than a fixed path, because the temporary folder exists only once the test
  // runs. It creates the obstacle and returns the path to pass.
  std::string (*make)(const TempDir& dir);  ///< the --report folder
};
void PrintTo(const UnwritableDir& c, std::ostream* os) { *os << c.what; }

class ReportDirRefused : public ::testing::TestWithParam<UnwritableDir> {};

TEST_P(ReportDirRefused, BeforeTheRunWithAMessageNamingIt) {
  TempDir dir("report-refused");
  std::string report = GetParam().make(dir);
  AppRun run = RunGame({"--headless", "--seconds", "30", "--save-dir", (dir.path() / "save").string(), "--report", report});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find(report), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("report"), std::string::npos) << run.err;
  // A folder here would mean the game had begun to open its save before it looked at the report
  // path.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "save")) << "the save is not even opened";
}

// In the first case the path itself is a file, and in the second its parent is, so the folder
// cannot be created in either.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportDirRefused,
    ::testing::Values(UnwritableDir{"a file in its place", [](const TempDir& d) { return d.File("report", "not a folder"); }},
                      UnwritableDir{"a file on its path",
                                    [](const TempDir& d) { return d.File("taken", "x") + "/report"; }}),
    grocer::testing::NameFromWhat());

}  // namespace
}  // namespace grocer
