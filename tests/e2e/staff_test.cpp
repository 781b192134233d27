// Staff in the real store, played headless: a hired cashier falls asleep at its till and the
// shopkeeper walks up and slaps it awake; the hire zones and the staff upgrade buttons open with
// the till and the second shelf; damaged hire flags give the same working store on every run.
#include <gtest/gtest.h>

#include <limits>

#include "platform/log.h"
#include "platform/sqlite_prefs_store.h"
#include "support/app_runner.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::DumpedObject;
using testing::Pref;
using testing::RunGame;
using testing::TempDir;

// The first till and both shelves bought; the first till's cashier and the hauler hired.
std::vector<std::string> StaffedStore(std::vector<std::string> args) {
  // A hire is saved twice, once under the worker's own key (Cashier_0Worker) and once under its
  // zone's (HireCashier_0Stage0Worker). Both are set here so that the two records agree; the tests
  // of damaged flags below set them apart.
  for (const char* key : {"ShelveZone_VegetableStage0Shelves=1", "ShelveZone_FruitStage0Shelves=1",
                          "CheckOutZone_0Stage0CheckOut=1", "Cashier_0Worker=1", "HireCashier_0Stage0Worker=1",
                          "Hauler_0Worker=1", "HireHauler_0Stage0Worker=1"}) {
    // The flag and its KEY=VALUE are separate arguments and must stay next to each other in this
    // order.
    args.push_back("--set-int");
    args.push_back(key);
  }
  return args;
}

// Three dumps show the cashier at work, asleep and woken. The 42 seconds of waiting outlast the
// longest awake time of 40. The shopkeeper then stops at the hire zone, where the second dump
// still finds the cashier asleep, so the waking comes from the walk to the till that follows.
TEST(StaffInTheStore, TheCashierFallsAsleepAtItsTillAndTheShopkeeperSlapsItAwake) {
  TempDir save("staff-sleep");
  // The store opens after the loading scene; a first-level cashier stays awake 20 to 40 seconds.
  std::string script = save.File("wake.txt",
                                 "wait 5.2\ndump\nwait 42\n"
                                 "walkto Store/Stage0/HireCashier_0\nrelease\nwait 0.5\ndump\n"
                                 "walkto Store/Stage0/TillArea/PlayerPoint\nrelease\nwait 1.5\ndump\n");
  AppRun run = RunGame(StaffedStore({"--headless", "--script", script, "--save-dir", save.str()}));
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> d = run.Dumps();
  // Checked with ASSERT because the lines below index the dumps; a script that stopped early must
  // end the test here.
  ASSERT_EQ(d.size(), 3u);
  const char* cashier = "Store/Stage0/Cashier_0";
  EXPECT_TRUE(DumpedObject(d[0], cashier)["active"].get<bool>()) << "a hired cashier is in the store from the start";
  EXPECT_TRUE(DumpedObject(d[0], cashier)["worker"]["atPost"].get<bool>());
  // The script has not moved the shopkeeper yet, so it is the cashier at its post that makes
  // playerIn true. The next dump shows the same field false while the cashier sleeps.
  EXPECT_TRUE(DumpedObject(d[0], "Store/Stage0/TillArea")["checkout"]["playerIn"].get<bool>());
  const json& at = DumpedObject(d[0], cashier)["position"];
  const json& post = DumpedObject(d[0], "Store/Stage0/TillArea/PlayerPoint")["position"];
  // Only x and z are compared; the height, index 1, is left out.
  EXPECT_NEAR(at[0].get<float>(), post[0].get<float>(), 0.01f);
  EXPECT_NEAR(at[2].get<float>(), post[2].get<float>(), 0.01f);

  EXPECT_TRUE(DumpedObject(d[1], cashier)["worker"]["sleep"].get<bool>());
  EXPECT_TRUE(DumpedObject(d[1], "Store/Stage0/Cashier_0/Zz")["active"].get<bool>()) << "a Zz over the sleeper";
  EXPECT_FALSE(DumpedObject(d[1], "Store/Stage0/TillArea")["checkout"]["playerIn"].get<bool>()) << "the till waits";

  EXPECT_FALSE(DumpedObject(d[2], cashier)["worker"]["sleep"].get<bool>());
  EXPECT_FALSE(DumpedObject(d[2], "Store/Stage0/Cashier_0/Zz")["active"].get<bool>());
  // Exactly one: standing on beside the cashier for the 1.5 seconds after the slap must not count
  // as waking it again.
  EXPECT_EQ(DumpedObject(d[2], "Player")["player"]["workersWoken"], 1);
  EXPECT_TRUE(DumpedObject(d[2], "Store/Stage0/TillArea")["checkout"]["playerIn"].get<bool>()) << "serving again";
  // The awake time counts up from the waking. With 1.5 seconds of waiting after the walk it stands
  // a little above that, while a count that had not begun again would be at 20 or more.
  EXPECT_LT(DumpedObject(d[2], cashier)["worker"]["awake"].get<float>(), 2.5f) << "a fresh working day";
}

// The same script looks at two stores, one from an empty save and one with the till and the fruit
// shelf bought, so the purchases alone account for what opens.
TEST(StaffInTheStore, HireZonesAndStaffButtonsOpenWithTheTillAndTheSecondShelf) {
  TempDir save("staff-open");
  std::string script = save.File("look.txt", "wait 5.5\ndump\n");
  AppRun fresh = RunGame({"--headless", "--script", script, "--save-dir", save.str()});
  ASSERT_EQ(fresh.code, 0) << fresh.err;
  // The last dump is copied into s, so it can be read after the list it came from is gone.
  json s = fresh.Dumps().back();
  EXPECT_FALSE(DumpedObject(s, "Store/Stage0/HireCashier_0")["active"].get<bool>()) << "no till, no cashier to hire";
  EXPECT_FALSE(DumpedObject(s, "Store/Stage0/HireHauler_0")["active"].get<bool>());
  // A button that was never shown has left no key in the save, so the check is for null and not
  // for 0.
  for (const char* button : {"CashierSpeedButton", "CashierEnergyButton", "HaulerSpeedButton", "HaulerEnergyButton",
                             "HaulerCapacityButton", "AttendantSpeedButton", "AttendantEnergyButton"})
    EXPECT_TRUE(Pref(s, std::string("UpgradeBtn") + button).is_null()) << button << " is hidden";

  // A second folder keeps what the first run saved out of this one.
  TempDir later("staff-open-later");
  AppRun bought = RunGame({"--headless", "--script", script, "--save-dir", later.str(), "--set-int",
                           "CheckOutZone_0Stage0CheckOut=1", "--set-int", "ShelveZone_FruitStage0Shelves=1"});
  ASSERT_EQ(bought.code, 0) << bought.err;
  s = bought.Dumps().back();
  EXPECT_TRUE(DumpedObject(s, "Store/Stage0/HireCashier_0")["active"].get<bool>());
  EXPECT_FALSE(DumpedObject(s, "Store/Stage0/HireCashier_1")["active"].get<bool>()) << "its till is not bought";
  EXPECT_TRUE(DumpedObject(s, "Store/Stage0/HireHauler_0")["active"].get<bool>());
  // The hauler is a child of its hire zone, so an active zone does not by itself mean an active
  // worker; the two are checked apart.
  EXPECT_FALSE(DumpedObject(s, "Store/Stage0/HireHauler_0/Hauler_0")["active"].get<bool>()) << "not hired yet";
  for (const char* button : {"CashierSpeedButton", "CashierEnergyButton", "HaulerSpeedButton", "HaulerEnergyButton",
                             "HaulerCapacityButton"})
    EXPECT_EQ(Pref(s, std::string("UpgradeBtn") + button), 1) << button << " is shown";
  EXPECT_TRUE(Pref(s, "UpgradeBtnAttendantSpeedButton").is_null()) << "no butcher counter, no attendant";
}

// Takes a zone's name, so "ShelveZone_Fruit" reads the object Store/Stage0/ShelveZone_Fruit/Shelf.
// The zone must be in the dump.
int Stocked(const json& state, const std::string& shelf) {
  return DumpedObject(state, "Store/Stage0/" + shelf + "/Shelf")["shelf"]["stocked"].get<int>();
}

// Both shelves start empty; nobody but the hauler touches a crate. A first-level hauler stays
// awake 20 to 40 seconds with empty hands: it stocks one shelf, falls asleep, and once slapped
// awake stocks the other.
TEST(StaffInTheStore, TheHaulerStocksTheEmptyShelvesFromTheDeliveriesAndIsWokenToGoOn) {
  // The 45 seconds before the second dump outlast the longest awake time of 40. The shopkeeper
  // then walks up to the sleeper, waits a second for the slap, and goes off to the exit so as not
  // to touch a crate while the hauler works for another 40 seconds.
  TempDir save("staff-hauler");
  std::string script = save.File("look.txt",
                                 "wait 5.2\ndump\nwait 45\ndump\n"
                                 "walkto Store/Stage0/HireHauler_0/Hauler_0\nrelease\nwait 1\n"
                                 "walkto Store/Stage0/Ways/Exits/Exit0\nrelease\nwait 40\ndump\n");
  // StaffedStore is not used here: with no cashier hired, the one waking counted at the end can
  // only be the hauler's.
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int",
                        "ShelveZone_VegetableStage0Shelves=1", "--set-int", "ShelveZone_FruitStage0Shelves=1",
                        "--set-int", "Hauler_0Worker=1", "--set-int", "HireHauler_0Stage0Worker=1"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> d = run.Dumps();
  ASSERT_EQ(d.size(), 3u);
  const char* hauler = "Store/Stage0/HireHauler_0/Hauler_0";
  // A sum of 0 means both shelves are empty, so whatever is stocked later was brought during the
  // run.
  EXPECT_EQ(Stocked(d[0], "ShelveZone_Vegetable") + Stocked(d[0], "ShelveZone_Fruit"), 0);
  EXPECT_TRUE(DumpedObject(d[0], hauler)["active"].get<bool>());
  // Either shelf will do, since which one the hauler serves first is not part of what is tested.
  EXPECT_EQ(Stocked(d[1], "ShelveZone_Vegetable") > 0 || Stocked(d[1], "ShelveZone_Fruit") > 0, true);
  EXPECT_TRUE(DumpedObject(d[1], hauler)["worker"]["sleep"].get<bool>()) << "asleep after its awake time";
  EXPECT_FALSE(DumpedObject(d[2], hauler)["worker"]["sleep"].get<bool>()) << "slapped awake";
  EXPECT_GT(Stocked(d[2], "ShelveZone_Vegetable"), 0);
  EXPECT_GT(Stocked(d[2], "ShelveZone_Fruit"), 0);
  EXPECT_EQ(DumpedObject(d[2], "Player")["player"]["crates"], 0) << "the shopkeeper carried nothing";
  EXPECT_EQ(DumpedObject(d[2], "Player")["player"]["workersWoken"], 1);
}

// The later stages bring their own staff: a cashier for each new till, a hauler for each stage.
TEST(StaffInTheStore, AStageOneCashierWorksItsTillAndTheStagesHaulerWaitsAtItsHome) {
  // NavmeshLevel=1 opens stage 1 and leaves stage 2 closed, which the last check uses. Workers are
  // numbered across the stages, not within one: the cashier of this stage's till is Cashier_2 and
  // its hauler is Hauler_1.
  TempDir save("staff-stage1");
  std::string script = save.File("look.txt", "wait 6\ndump\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", "NavmeshLevel=1",
                        "--set-int", "CheckOutZone_2Stage1CheckOut=1", "--set-int", "Cashier_2Worker=1", "--set-int",
                        "HireCashier_2Stage1Worker=1", "--set-int", "Hauler_1Worker=1", "--set-int",
                        "HireHauler_1Stage1Worker=1"});
  ASSERT_EQ(run.code, 0) << run.err;
  json s = run.Dumps().back();
  EXPECT_TRUE(DumpedObject(s, "Store/Stage1/Cashier_2")["worker"]["atPost"].get<bool>());
  EXPECT_TRUE(DumpedObject(s, "Store/Stage1/TillArea3")["checkout"]["playerIn"].get<bool>());
  const json& at = DumpedObject(s, "Store/Stage1/Cashier_2")["position"];
  // The post is the till's CashierPost here, where the first till's cashier stands on the
  // PlayerPoint.
  const json& post = DumpedObject(s, "Store/Stage1/TillArea3/CashierPost")["position"];
  EXPECT_NEAR(at[0].get<float>(), post[0].get<float>(), 0.01f);
  EXPECT_NEAR(at[2].get<float>(), post[2].get<float>(), 0.01f);
  const json& hauler = DumpedObject(s, "Store/Stage1/HireHauler_1/Hauler_1");
  EXPECT_TRUE(hauler["active"].get<bool>());
  const json& home = DumpedObject(s, "Store/Stage1/Places/HaulerHome")["position"];
  // The hauler may wait up to 1.2 from its home on each axis, while a cashier has to stand on its
  // post to within 0.01.
  EXPECT_NEAR(hauler["position"][0].get<float>(), home[0].get<float>(), 1.2f);
  EXPECT_NEAR(hauler["position"][2].get<float>(), home[2].get<float>(), 1.2f);
  EXPECT_FALSE(DumpedObject(s, "Store/Stage2/HireCashier_3")["active"].get<bool>()) << "stage 2 is not open";
}

// Counts the log lines that mention a hire flag since the last Log::Clear. The comparison adds 0
// or 1, so a line that mentions it twice still counts once.
int HireFlagLines() {
  int lines = 0;
  for (const LogLine& line : Log::Lines()) lines += line.text.find("hire flag") != std::string::npos;
  return lines;
}

// A value that is neither 0 nor 1, with no record of a hire from the zone, is read as not hired
// and is not rewritten. Both runs use the same save folder and set the 7 again, so each run meets
// it and logs it once.
TEST(StaffInTheStore, AHireFlagOfSevenGivesTheSameWorkingStoreOnEveryRunWithOneLogLine) {
  TempDir save("staff-seven");
  std::string script = save.File("look.txt", "wait 6\ndump\n");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    // Without this the second run's count would include the first run's line.
    Log::Clear();
    AppRun r = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int",
                        "CheckOutZone_0Stage0CheckOut=1", "--set-int", "Cashier_0Worker=7"});
    ASSERT_EQ(r.code, 0) << r.err;
    json s = r.Dumps().back();
    EXPECT_FALSE(DumpedObject(s, "Store/Stage0/Cashier_0")["active"].get<bool>()) << "counts as not hired";
    EXPECT_TRUE(DumpedObject(s, "Store/Stage0/HireCashier_0")["active"].get<bool>()) << "and can be hired";
    EXPECT_EQ(Pref(s, "Cashier_0Worker"), 7) << "the saved value is left as it was";
    EXPECT_EQ(HireFlagLines(), 1);
  }
}

// A float (here not even a number) where the hire flag belongs, under a bought zone: the zone's
// record wins, the flag is written again, and later runs find a clean save.
TEST(StaffInTheStore, ANaNHireFlagUnderABoughtZoneKeepsTheCashierHired) {
  // Here the zone's record says hired, so the damaged flag is repaired to 1, unlike the 7 above,
  // which has no such record behind it and stays.
  TempDir save("staff-nan");
  {
    // The store is opened in a block of its own so that it is gone before the game opens the same
    // folder. Writing to it directly is needed because --set-int can only put whole numbers in the
    // save.
    PrefsOpenResult opened = SqlitePrefsStore::Open(save.path());
    opened.store->Write("Cashier_0Worker", {PrefValue::Type::Float, 0, std::numeric_limits<float>::quiet_NaN()});
    // This is the record that decides: the zone was bought, so the cashier counts as hired
    // whatever its own flag holds.
    opened.store->Write("HireCashier_0Stage0Worker", {PrefValue::Type::Int, 1, 0});
    opened.store->Write("CheckOutZone_0Stage0CheckOut", {PrefValue::Type::Int, 1, 0});
  }
  std::string script = save.File("look.txt", "wait 6\ndump\n");
  // Neither run sets any value on the command line, so the second run starts from exactly what the
  // first one left in the save.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    Log::Clear();
    AppRun r = RunGame({"--headless", "--script", script, "--save-dir", save.str()});
    ASSERT_EQ(r.code, 0) << r.err;
    json s = r.Dumps().back();
    EXPECT_TRUE(DumpedObject(s, "Store/Stage0/Cashier_0")["active"].get<bool>());
    EXPECT_TRUE(DumpedObject(s, "Store/Stage0/TillArea")["checkout"]["playerIn"].get<bool>()) << "serving";
    EXPECT_EQ(Pref(s, "Cashier_0Worker"), 1);
    // The first run reports the bad flag once and writes 1 in its place; the second reads that 1
    // and has nothing to report.
    EXPECT_EQ(HireFlagLines(), run == 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace grocer
