// What the delivery vehicle brings in the real game: each trip the next product type of the
// shelves on show, the type ordered on the order board for the trip after the order, and crates
// waiting on their spots come back after a restart holding the type they were delivered with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "products/crate.h"
#include "products/poses.h"
#include "products/product_order.h"
#include "products/shelves.h"
#include "products/vehicle_product_manager.h"
#include "staff/hauler.h"
#include "support/app_runner.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::DumpedObject;
using testing::RunGame;
using testing::TempDir;

// --- The board's buttons, pressed by their paths in a headless run ---

// The type on each crate spot of a dump, in the spots' order ("Disable" for a free spot).
std::vector<std::string> SpotTypes(const json& state) {
  std::vector<std::string> types;
  for (const json& o : state["objects"])
    if (o.contains("spot")) types.push_back(o["spot"]["type"].get<std::string>());
  return types;
}
int Trips(const json& state) {
  return DumpedObject(state, "Store/Delivery/VehicleManager")["delivery"]["trips"].get<int>();
}
// The types of the crates put down on spots that were free in `before`.
std::vector<std::string> NewCrates(const json& before, const json& after) {
  std::vector<std::string> was = SpotTypes(before), now = SpotTypes(after), added;
  for (size_t i = 0; i < was.size() && i < now.size(); ++i)
    if (was[i] == "Disable" && now[i] != "Disable") added.push_back(now[i]);
  return added;
}

struct BoardCase {
  const char* what;
  const char* shelfOnShow;  ///< the only shelf bought: what the trips bring in turn
  const char* button;
  const char* ordered;
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.what; }

// The board opens for the player standing on its call pad, and for nothing else in the store: ten
// seconds into a fresh store with the player elsewhere, the pad still waits and the buttons are
// closed.
TEST(OrderBoardInTheStore, StaysClosedUntilThePlayerStandsOnItsPad) {
  TempDir save("order-board-closed");
  AppRun run = RunGame({"--headless", "--seconds", "10", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(run.code, 0) << run.err;
  const json state = run.State();
  EXPECT_TRUE(DumpedObject(state, "Store/ProductOrder/CallPad")["active"].get<bool>());
  for (const char* button : {"OrderVegetables", "OrderFruit"})
    EXPECT_FALSE(DumpedObject(state, std::string("Store/ProductOrder/Board/") + button)["interactable"].get<bool>())
        << button;
}

class OrderBoardButtons : public ::testing::TestWithParam<BoardCase> {};

TEST_P(OrderBoardButtons, AButtonMakesTheNextTripBringItsTypeAndTheTurnGoesOnAfter) {
  const BoardCase& c = GetParam();
  TempDir save("order-board");
  // Open the board on its call pad, note the trips so far, press the button, then look every
  // two seconds for two trips.
  std::string script = "wait 6\nwalkto Store/ProductOrder/CallPad\nwait 3\ndump\nclick Store/ProductOrder/Board/" +
                       std::string(c.button) + "\ndump\n";
  for (int i = 0; i < 25; ++i) script += "wait 2\ndump\n";
  AppRun run =
      RunGame({"--headless", "--script", save.File("order.txt", script), "--save-dir", save.str(), "--set-int",
               testing::kGuidedQuestsDone, "--set-int", std::string("ShelveZone_") + c.shelfOnShow + "Stage0Shelves=1",
               "--set-int", "DeliveryCapacityTrucklevel=1"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.find("cannot be used now"), std::string::npos) << "the board is open: " << run.out.substr(0, 400);
  std::vector<json> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 27u);
  const int before = Trips(dumps[0]);
  EXPECT_EQ(DumpedObject(dumps[0], "Store/Delivery/VehicleManager")["delivery"]["ordered"], "Disable");
  EXPECT_EQ(DumpedObject(dumps[1], "Store/Delivery/VehicleManager")["delivery"]["ordered"], c.ordered)
      << "the order waits for the next trip";

  // The dump one sample after trip n has arrived: its unloading (0.15 s a crate) is over.
  auto after = [&](int n) -> const json* {
    for (size_t i = 1; i + 1 < dumps.size(); ++i)
      if (Trips(dumps[i]) >= n) return &dumps[i + 1];
    return nullptr;
  };
  const json* ordered = after(before + 1);
  const json* next = after(before + 2);
  ASSERT_NE(ordered, nullptr) << "no trip within fifty seconds of the order";
  ASSERT_NE(next, nullptr) << "no second trip within fifty seconds of the order";
  EXPECT_EQ(NewCrates(dumps[1], *ordered), (std::vector<std::string>{c.ordered, c.ordered})) << "the ordered trip";
  EXPECT_EQ(NewCrates(*ordered, *next), (std::vector<std::string>{c.shelfOnShow, c.shelfOnShow}))
      << "the trip after it brings the shelves' type again";
  EXPECT_EQ(DumpedObject(*next, "Store/Delivery/VehicleManager")["delivery"]["ordered"], "Disable");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, OrderBoardButtons,
    ::testing::Values(BoardCase{"fruit while vegetables are on sale", "Vegetable", "OrderFruit", "Fruit"},
                      BoardCase{"vegetables while fruit is on sale", "Fruit", "OrderVegetables", "Vegetable"}),
    testing::NameFromWhat());

// --- Trips and restarts, in the game run in this process ---

class Deliveries : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Random::InitState(7);
    PlayerPrefs::SetInt("QuestLevel", 1000);
  }
  // A new run of the game on the same save.
  void StartGame() {
    Engine::Instance().Reset();
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step(1);
  }
  static VehicleProductManager& vehicle() { return *VehicleProductManager::Instance(); }
  // The type of the crate on each spot, in the spots' order ("Disable" for a free spot).
  static std::vector<std::string> CrateTypes() {
    std::vector<std::string> types;
    for (const Ref<Poses>& spot : vehicle().productsPos)
      types.push_back(
          EnumName(spot && !spot->isEmpty && spot->currentCreat ? spot->currentCreat->crateType : ShelveType::Disable));
    return types;
  }
  // Plays on until the next trip has unloaded; the types of the crates it put down.
  std::vector<std::string> NextTrip() {
    const std::vector<std::string> before = CrateTypes();
    const int trips = vehicle().tripsArrived;
    for (int i = 0; i < 60 * 60 && vehicle().tripsArrived == trips; ++i) Step(1);
    EXPECT_GT(vehicle().tripsArrived, trips) << "a minute without a delivery";
    Step(60);
    std::vector<std::string> now = CrateTypes(), added;
    for (size_t i = 0; i < now.size(); ++i)
      if (before[i] == "Disable" && now[i] != "Disable") added.push_back(now[i]);
    return added;
  }
};

TEST_F(Deliveries, TripsTakeTheTypesOfTheShelvesOnShowInTurn) {
  // Three shelves bought over two stages; the drinks shelf beside the breakfast one is not.
  for (const char* key :
       {"ShelveZone_VegetableStage0Shelves", "ShelveZone_FruitStage0Shelves", "ShelveZone_BreakFastStage1Shelves"})
    PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::SetInt("NavmeshLevel", 1);
  StartGame();
  std::vector<std::string> trips;
  for (int i = 0; i < 4; ++i)
    for (const std::string& t : NextTrip()) trips.push_back(t);
  EXPECT_EQ(trips, (std::vector<std::string>{"Vegetable", "BreakFast", "Fruit", "Vegetable"}));
}

TEST_F(Deliveries, AnOrderTakesOverEveryCrateOfTheNextTripOnly) {
  PlayerPrefs::SetInt("ShelveZone_VegetableStage0Shelves", 1);
  PlayerPrefs::SetInt("DeliveryCapacityTrucklevel", 2);
  StartGame();
  ProductOrder::Instance()->Order(ShelveType::Frozen);
  ProductOrder::Instance()->Order(ShelveType::Recycle);  // no crate holds it: the order stands
  EXPECT_EQ(EnumName(vehicle().orderedType), std::string("Frozen"));
  EXPECT_EQ(NextTrip(), std::vector<std::string>(3, "Frozen"));
  EXPECT_EQ(NextTrip(), std::vector<std::string>(3, "Vegetable"));
}

TEST_F(Deliveries, CratesWaitingOnSpotsComeBackWithTheirTypesAfterARestart) {
  PlayerPrefs::SetInt("ShelveZone_VegetableStage0Shelves", 1);
  PlayerPrefs::SetInt("ShelveZone_FruitStage0Shelves", 1);
  StartGame();
  NextTrip();
  NextTrip();
  ProductOrder::Instance()->Order(ShelveType::Fish);
  NextTrip();
  const std::vector<std::string> saved = CrateTypes();
  ASSERT_EQ(std::vector<std::string>(saved.begin(), saved.begin() + 3),
            (std::vector<std::string>{"Vegetable", "Fruit", "Fish"}));

  StartGame();
  EXPECT_EQ(CrateTypes(), saved);
  for (const Ref<Poses>& spot : vehicle().productsPos)
    if (spot && spot->currentCreat) EXPECT_EQ(spot->shelveType, spot->currentCreat->crateType) << spot->SpotKey();
}

TEST_F(Deliveries, AHaulerStocksTheShelvesFromCratesOfAnyType) {
  for (const char* key : {"ShelveZone_VegetableStage0Shelves", "ShelveZone_FruitStage0Shelves",
                          "CheckOutZone_0Stage0CheckOut", "Hauler_0Worker", "HireHauler_0Stage0Worker"})
    PlayerPrefs::SetInt(key, 1);
  StartGame();
  ProductOrder::Instance()->Order(ShelveType::Frozen);
  auto* shelf = Engine::Instance().scene().Find("Store/Stage0/ShelveZone_Vegetable/Shelf")->GetComponent<Shelves>();
  ASSERT_NE(shelf, nullptr);
  const std::vector<Ref<Transform>> stocked = shelf->avaibleItems;
  for (const Ref<Transform>& item : stocked) shelf->RemoveItem(item.Get());
  // The hauler takes the crate as soon as it stands on its spot.
  for (int i = 0; i < 60 * 60 && vehicle().cratesDelivered == 0; ++i) Step(1);
  ASSERT_EQ(CrateTypes().front(), "Frozen");
  auto* hauler = Engine::Instance().scene().Find("Store/Stage0/HireHauler_0/Hauler_0")->GetComponent<Hauler>();
  ASSERT_NE(hauler, nullptr);
  for (int i = 0; i < 30 * 60 && hauler->cratesEmptied == 0; ++i) Step(1);
  EXPECT_EQ(hauler->cratesEmptied, 1) << "the frozen crate filled the vegetable shelf";
  EXPECT_EQ(shelf->flow.stocked, shelf->SlotCount()) << "every emptied slot, though shoppers may take some since";
}

}  // namespace
}  // namespace grocer
