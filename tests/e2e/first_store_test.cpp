// The first store played headless, as a tester would: the delivery bar and the vehicle, carrying a
// crate to an empty shelf, the capacity refusal, the one-gap shelf, a restart with the same save,
// and a screenshot of the stocked store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/app_runner.h"
#include "support/shelf_invariants.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::FindObject;
using testing::RunGame;
using testing::TempDir;
using testing::kGuidedQuestsDone;

int IntPref(const json& state, const std::string& key, int absent = -1) {
  auto it = state["prefs"].find(key);
  return it == state["prefs"].end() ? absent : (*it)["value"].get<int>();
}

int CratesOnSpots(const json& state) {
  int n = 0;
  for (const json& o : state["objects"])
    if (o.contains("crate") && o["path"].get<std::string>().rfind("Store/Delivery/Spots/Pos/", 0) == 0) ++n;
  return n;
}

const json& Player(const json& state) { return (*FindObject(state, "Player"))["player"]; }

// The vegetable shelf is sold by its purchase zone; these runs start with the zone bought.
const char* kVegetableZoneBought = "ShelveZone_VegetableStage0Shelves=1";
// Past the guided quests, whose first delivery would otherwise come with the bought zone.

std::string VegetableSlotKey(int i) { return "BaseItemListShelveZone_VegetableShelfVegetable" + std::to_string(i); }

// The shopkeeper walks to the crate on the first spot, then up the delivery area over the crate
// on the fifth spot, then to the vegetable shelf.
const char* kCrateToShelf =
    "# the store opens after the loading scene\n"
    "wait 5.2\n"
    "walkto Store/Delivery/Spots/Pos\n"
    "joystick 0 1\n"
    "wait 0.7\n"
    "release\n"
    "dump\n"
    "walkto Store/Stage0/ShelveZone_Vegetable/Shelf/RefillZone\n"
    "wait 1.5\n"
    "dump\n";

// The delivery-time upgrade's value at level 0 (seconds), as the store scene sets it.
double StartingDeliveryTime() {
  std::ifstream in(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  const json scene = json::parse(in);
  for (const json& root : scene["objects"])
    if (root.value("name", "") == "Upgrades")
      for (const json& upgrade : root["children"])
        if (upgrade.value("name", "") == "DeliveryTime") return upgrade["components"][0]["startValue"].get<double>();
  ADD_FAILURE() << "no Upgrades/DeliveryTime in the store scene";
  return 20;
}

TEST(FirstStore, TheBarFillsOverTheDeliveryTimeAndTheVehicleBringsLevelPlusOneCrates) {
  TempDir save("delivery");
  // Halfway through the countdown, just before the bar is full, and just after the vehicle stops.
  const double delivery = StartingDeliveryTime();
  ASSERT_GT(delivery, 4);
  std::ostringstream waits;
  waits << "wait 5.2\ndump\nwait " << delivery / 2 << "\ndump\nwait " << delivery / 2 - 0.4
        << "\ndump\nwait 0.6\ndump\n";
  std::string script = save.File("wait.txt", waits.str());
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", "QuestLevel=2",
                        "--set-int", "DeliveryCapacityTrucklevel=2"});
  ASSERT_EQ(run.code, 0) << run.err;
  testing::ExpectShelvesOfferOnlyWhatTheyHold(run);
  std::vector<json> d = run.Dumps();
  ASSERT_EQ(d.size(), 4u);
  auto fill = [&](const json& s) { return (*FindObject(s, "Store/Delivery/VehicleManager"))["delivery"]["fill"].get<float>(); };
  auto time = [&](const json& s) { return s["time"].get<double>(); };
  EXPECT_NEAR(fill(d[1]) - fill(d[0]), (time(d[1]) - time(d[0])) / delivery, 0.01);
  EXPECT_EQ(CratesOnSpots(d[1]), 0);
  EXPECT_GT(fill(d[2]), 0.95f);
  EXPECT_LT(fill(d[2]), 1.0f);
  EXPECT_EQ(CratesOnSpots(d[2]), 0) << "the vehicle is still on its way";
  EXPECT_EQ(CratesOnSpots(d[3]), 3) << "delivery-capacity level 2: three crates";
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(IntPref(d[3], "Pos" + std::to_string(i) + "TypeIndex", 0), i < 3 ? 1 : 0) << "spot " << i;
  const json& vehicle = *FindObject(d[3], "Store/Delivery/Vehicle");
  EXPECT_EQ(vehicle["position"], (*FindObject(d[3], "Store/Delivery/VehicleStop"))["position"]);
}

// Deliveries run with the store from the third quest on; before that the quests start the first
// one, so a fresh store that has not bought its shelf gets nothing.
TEST(FirstStore, DeliveriesStartWithTheStoreOnlyPastTheFirstDeliveryQuest) {
  TempDir save("first-shelf");
  std::string script = save.File("wait.txt", "wait 5.2\ndump\nwait 30\ndump\n");
  AppRun fresh = RunGame({"--headless", "--script", script, "--save-dir", save.str()});
  ASSERT_EQ(fresh.code, 0) << fresh.err;
  EXPECT_EQ(CratesOnSpots(fresh.Dumps().back()), 0) << "nothing is sold yet, so nothing is delivered";

  AppRun reopened = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", kVegetableZoneBought,
                             "--set-int", "QuestLevel=2"});
  ASSERT_EQ(reopened.code, 0) << reopened.err;
  std::vector<json> d = reopened.Dumps();
  EXPECT_EQ(CratesOnSpots(d.back()), 1) << "one delivery of one crate within 30 seconds";
}

TEST(FirstStore, ACrateCarriedToAnEmptyShelfStocksEverySlotAndARestartKeepsIt) {
  TempDir save("refill");
  std::string script = save.File("refill.txt", kCrateToShelf);
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", "Pos0TypeIndex=1",
                        "--set-int", "Pos4TypeIndex=1", "--set-int", kVegetableZoneBought, "--set-int",
                        kGuidedQuestsDone});
  ASSERT_EQ(run.code, 0) << run.err;
  testing::ExpectShelvesOfferOnlyWhatTheyHold(run);
  std::vector<json> d = run.Dumps();
  ASSERT_EQ(d.size(), 2u);

  // Carrying one crate at capacity level 0: the fifth spot's crate stays.
  EXPECT_EQ(Player(d[0])["crates"], 1);
  EXPECT_TRUE(Player(d[0])["holdingCrate"].get<bool>());
  EXPECT_EQ(IntPref(d[0], "Pos0TypeIndex"), 0);
  EXPECT_EQ(IntPref(d[0], "Pos4TypeIndex"), 1);
  EXPECT_EQ(CratesOnSpots(d[0]), 1);

  // At the shelf the products jumped onto all eight slots and the crate is gone.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(IntPref(d[1], VegetableSlotKey(i)), 1) << i;
    EXPECT_TRUE((*FindObject(d[1], "Store/Stage0/ShelveZone_Vegetable/Shelf/Products/Vegetable" + std::to_string(i)))["active"]
                    .get<bool>());
  }
  EXPECT_EQ(Player(d[1])["crates"], 0);
  EXPECT_FALSE(Player(d[1])["holdingCrate"].get<bool>());
  int crates = 0;
  // Counted among the objects in play (the shelf mini-game keeps a crate of its own, hidden).
  for (const json& o : d[1]["objects"]) crates += o.contains("crate") && o["active"].get<bool>() ? 1 : 0;
  EXPECT_EQ(crates, 1) << "only the refused crate is left";

  // The same save again: the stocked slots and the waiting crate come back.
  AppRun again = RunGame({"--headless", "--seconds", "5.5", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(again.code, 0) << again.err;
  json state = again.State();
  const json& shelf = (*FindObject(state, "Store/Stage0/ShelveZone_Vegetable/Shelf"))["shelf"];
  EXPECT_EQ(shelf["stocked"], 8);
  EXPECT_EQ(shelf["reservable"], 8);
  EXPECT_EQ(CratesOnSpots(state), 1);
  int taken = 0;
  for (const json& o : state["objects"])
    if (o.contains("spot") && !o["spot"]["empty"].get<bool>()) ++taken;
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(IntPref(state, "Pos4TypeIndex"), 1);
}

TEST(FirstStore, AShelfMissingOneProductIsNotRefilled) {
  TempDir save("one-gap");
  std::string script = save.File("refill.txt", kCrateToShelf);
  std::vector<std::string> args = {"--headless", "--script", script, "--save-dir", save.str(), "--set-int",
                                   "Pos0TypeIndex=1", "--set-int", kVegetableZoneBought, "--set-int",
                                   kGuidedQuestsDone};
  for (int i = 0; i < 7; ++i) {
    args.push_back("--set-int");
    args.push_back(VegetableSlotKey(i) + "=1");
  }
  AppRun run = RunGame(args);
  ASSERT_EQ(run.code, 0) << run.err;
  testing::ExpectShelvesOfferOnlyWhatTheyHold(run);
  std::vector<json> d = run.Dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(IntPref(d[1], VegetableSlotKey(7), 0), 0);
  EXPECT_EQ(Player(d[1])["crates"], 1) << "the crate is still carried";
  EXPECT_EQ((*FindObject(d[1], "Store/Stage0/ShelveZone_Vegetable/Shelf"))["shelf"]["stocked"], 7);
}

TEST(FirstStore, AScreenshotShowsTheStockedStore) {
  TempDir save("shot");
  std::string png = (save.path() / "store.png").string();
  // A short delivery time, so that the vehicle stands at the store when the picture is taken.
  std::string script = save.File("shot.txt", std::string(kCrateToShelf) +
                                 "# a step back from the shelf, and the next delivery pulls up\n"
                                 "joystick 0.2 -1\nwait 0.4\nrelease\nwait 4.2\ndump\nscreenshot " + png + "\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", "QuestLevel=2",
                        "--set-int", "DeliveryTimeTrucklevel=10", "--set-int", "Pos0TypeIndex=1", "--set-int",
                        kVegetableZoneBought, "--screenshot-dir", save.str()});
  ASSERT_EQ(run.code, 0) << run.err;
  testing::ExpectShelvesOfferOnlyWhatTheyHold(run);
  ASSERT_TRUE(std::filesystem::exists(png));
  EXPECT_GT(std::filesystem::file_size(png), 20000u);
  const json last = run.Dumps().back();
  EXPECT_EQ((*FindObject(last, "Store/Stage0/ShelveZone_Vegetable/Shelf"))["shelf"]["stocked"], 8);
  EXPECT_EQ((*FindObject(last, "Store/Delivery/Vehicle"))["position"], (*FindObject(last, "Store/Delivery/VehicleStop"))["position"]);
}

}  // namespace
}  // namespace grocer
