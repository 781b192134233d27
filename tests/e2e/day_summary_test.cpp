// The end-of-day panel of the real game, played headless: a day of serving at the till and
// banking the notes ends on a panel that tells what the day made, and the next day's tally starts
// from nothing.
#include <gtest/gtest.h>

#include "support/app_runner.h"
#include "ui/day_summary.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::FindObject;
using testing::Pref;
using testing::RunGame;
using testing::TempDir;

TEST(DaySummaryLine, CountsInTheSingularAndThePlural) {
  EXPECT_EQ(DaySummaryText(0, 0, 0), "Today: earned 0, served 0 customers, sold 0 items.");
  EXPECT_EQ(DaySummaryText(4, 1, 1), "Today: earned 4, served 1 customer, sold 1 item.");
  EXPECT_EQ(DaySummaryText(1500, 31, 77), "Today: earned 1.5K, served 31 customers, sold 77 items.");
}

TEST(DayEnd, ThePanelTellsWhatTheDayEarnedServedAndSold) {
  TempDir save("day-summary");
  std::vector<std::string> args = {"--headless",
                                   "--save-dir",
                                   save.str(),
                                   "--set-int",
                                   testing::kGuidedQuestsDone,
                                   "--set-int",
                                   "ShelveZone_VegetableStage0Shelves=1",
                                   "--set-int",
                                   "CheckOutZone_0Stage0CheckOut=1",
                                   "--set-float",
                                   "DayNight=310"};
  for (int i = 0; i < 8; ++i) {
    args.push_back("--set-int");
    args.push_back("BaseItemListShelveZone_VegetableShelfVegetable" + std::to_string(i) + "=1");
  }
  // The day has 50 s left: serve for 30 of them, then bank the notes as the day ends.
  std::string script = save.File("day.txt",
                                 "wait 5.5\nwalkto Store/Stage0/TillArea/PlayerPoint\nwait 30\ndump\n"
                                 "walkto Store/Stage0/TillArea/MoneyArea\nwait 20\ndump\n"
                                 "click HUD/DayEnd/Card/NextDay\nwait 1\ndump\n");
  args.push_back("--script");
  args.push_back(script);
  AppRun run = RunGame(args);
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> d = run.Dumps();
  ASSERT_EQ(d.size(), 3u);
  const json* panel = FindObject(d[1], "HUD/DayEnd");
  ASSERT_TRUE(panel && (*panel)["active"].get<bool>()) << "the day is over";
  const int served = (*FindObject(d[1], "Store/Stage0/TillArea"))["checkout"]["sales"].get<int>();
  const int sold = d[1]["ledger"]["products"]["sold"].get<int>();
  const float earned = Pref(d[1], "Currency").get<float>() - Pref(d[0], "Currency").get<float>();
  ASSERT_GT(served, 0);
  ASSERT_GT(earned, 0) << "the notes were banked";
  EXPECT_EQ((*FindObject(d[1], "HUD/DayEnd/Card/Body"))["text"],
            DaySummaryText(static_cast<int>(earned + 0.5f), served, sold));
  EXPECT_EQ(Pref(d[1], "DayCustomers"), 0) << "the next day counts afresh";
  EXPECT_FALSE((*FindObject(d[2], "HUD/DayEnd"))["active"].get<bool>());
  EXPECT_EQ(d[2]["timeScale"], 1);
}

}  // namespace
}  // namespace grocer
