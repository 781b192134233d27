// The whole loop played headless from a fresh save: money added, the shelves and the first till
// bought by standing on their zones, customers served while the shopkeeper stands at the till, a
// crate carried to an emptied shelf, the notes banked; then the same save again.
#include <gtest/gtest.h>

#include <sstream>

#include "support/app_runner.h"
#include "support/shelf_invariants.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::DumpedObject;
using testing::Pref;
using testing::RunGame;
using testing::TempDir;
using testing::kGuidedQuestsDone;

float Balance(const json& s) { return Pref(s, "Currency").get<float>(); }
int PileNotes(const json& s) { return Pref(s, "MoneyAreaStage0MoneyArea").is_null() ? 0 : Pref(s, "MoneyAreaStage0MoneyArea").get<int>(); }
int Customers(const json& s) {
  int n = 0;
  for (const json& o : s["objects"]) n += o.contains("customer") ? 1 : 0;
  return n;
}
int StockedKeys(const json& s, const std::string& product, int slots) {
  int n = 0;
  for (int i = 0; i < slots; ++i) {
    json v = Pref(s, "BaseItemListShelveZone_" + product + "Shelf" + product + std::to_string(i));
    n += (!v.is_null() && v.get<int>() == 1) ? 1 : 0;
  }
  return n;
}

// The store after the guided quests: customers come as soon as a till is open.

const char* kFirstDay =
    "# past the loading scene; the developer key adds 200\n"
    "wait 5.5\n"
    "key Up\n"
    "key Up\n"
    "dump\n"
    "# the fruit shelf for 150, then the free vegetable shelf and the free first till\n"
    "walkto Store/Stage0/ShelveZone_Fruit/BuyMark\n"
    "wait 2\n"
    "walkto Store/Stage0/ShelveZone_Vegetable/BuyMark\n"
    "wait 1.5\n"
    "walkto Store/Stage0/CheckOutZone_0\n"
    "wait 1.5\n"
    "dump\n"
    "# serve at the till while customers empty the shelves\n"
    "walkto Store/Stage0/TillArea/PlayerPoint\n"
    "wait 45\n"
    "dump\n"
    "# a crate from the delivery to the emptied vegetable shelf\n"
    "walkto Store/Delivery/Spots/Pos\n"
    "joystick 0 1\n"
    "wait 0.7\n"
    "release\n"
    "dump\n"
    "walkto Store/Stage0/ShelveZone_Vegetable/Shelf/RefillZone\n"
    "dump\n"
    "wait 1.5\n"
    "# bank the pile\n"
    "walkto Store/Stage0/TillArea/MoneyArea\n"
    "wait 4\n"
    "dump\n";

TEST(CustomerLoop, AFreshStoreIsBoughtStockedServedAndBanked) {
  TempDir save("loop");
  std::string script = save.File("day.txt", kFirstDay);
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str()});
  ASSERT_EQ(run.code, 0) << run.err;
  testing::ExpectShelvesOfferOnlyWhatTheyHold(run);
  std::vector<json> d = run.Dumps();
  ASSERT_EQ(d.size(), 6u) << run.out;
  const json &added = d[0], &bought = d[1], &served = d[2], &carrying = d[3], &refilled = d[4], &banked = d[5];

  EXPECT_FLOAT_EQ(Balance(added), 200);
  // Bought by standing on the zones: 150 paid for fruit, the free ones cost nothing.
  EXPECT_FLOAT_EQ(Balance(bought), 50);
  EXPECT_EQ(Pref(bought, "ShelveZone_FruitStage0Shelves"), 1);
  EXPECT_EQ(Pref(bought, "ShelveZone_VegetableStage0Shelves"), 1);
  EXPECT_EQ(Pref(bought, "CheckOutZone_0Stage0CheckOut"), 1);
  EXPECT_EQ(Pref(bought, "ShelvesStage0ShelveZone_FruitwantedMoney"), 0);
  EXPECT_EQ(DumpedObject(bought, "Store/Stage0/ShelveZone_Fruit/Shelf")["shelf"]["stocked"], 6) << "a bought shelf starts full";
  EXPECT_TRUE(DumpedObject(bought, "Store/Stage0/TillArea")["active"].get<bool>());
  EXPECT_FALSE(DumpedObject(bought, "Store/Stage0/TillArea2")["active"].get<bool>()) << "the second till is not bought";

  // Served at the till: sales made, one note per item on the pile, customers in the store.
  EXPECT_GE(DumpedObject(served, "Store/Stage0/TillArea")["checkout"]["sales"].get<int>(), 3);
  EXPECT_GE(PileNotes(served), 6);
  EXPECT_GE(Customers(served), 1);
  EXPECT_LE(Customers(served), 5) << "demand level 0 lets four in, one more may be on its way out";
  EXPECT_FLOAT_EQ(Balance(served), 50) << "notes are money only once banked";
  EXPECT_LT(DumpedObject(served, "Store/Stage0/ShelveZone_Vegetable/Shelf")["shelf"]["stocked"].get<int>(), 7);

  // The crate goes onto the vegetable shelf.
  EXPECT_EQ(DumpedObject(carrying, "Player")["player"]["crates"], 1);
  EXPECT_EQ(DumpedObject(banked, "Player")["player"]["crates"], 0) << "used up by the refill";
  // Every empty slot was filled and saved as the crate opened; a waiting customer may take one.
  EXPECT_GE(StockedKeys(refilled, "Vegetable", 8), 7);
  EXPECT_GT(StockedKeys(refilled, "Vegetable", 8), StockedKeys(served, "Vegetable", 8) + 4);

  // Banking: 4 a note at profit level 0, no popularity bonus before the meter is introduced.
  const int notes = PileNotes(refilled);
  ASSERT_GT(notes, 0);
  EXPECT_EQ(PileNotes(banked), 0);
  EXPECT_FLOAT_EQ(Balance(banked) - Balance(refilled), 4.0f * notes);

  // The same save again: zones, shelves with their saved stock, the pile and popularity.
  AppRun again = RunGame({"--headless", "--seconds", "5.6", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(again.code, 0) << again.err;
  json state = again.State();
  EXPECT_TRUE(DumpedObject(state, "Store/Stage0/TillArea")["active"].get<bool>());
  EXPECT_FALSE(DumpedObject(state, "Store/Stage0/ShelveZone_Fruit/BuyMark")["active"].get<bool>());
  EXPECT_EQ(DumpedObject(state, "Store/Stage0/ShelveZone_Vegetable/Shelf")["shelf"]["stocked"].get<int>(),
            StockedKeys(state, "Vegetable", 8));
  EXPECT_EQ(DumpedObject(state, "Store/Stage0/ShelveZone_Fruit/Shelf")["shelf"]["stocked"].get<int>(),
            StockedKeys(banked, "Fruit", 6));
  EXPECT_EQ(DumpedObject(state, "Store/Stage0/TillArea/MoneyArea")["notes"], PileNotes(banked));
  EXPECT_FLOAT_EQ(Pref(state, "Popularity").get<float>(), Pref(banked, "Popularity").get<float>());
  EXPECT_FLOAT_EQ(Balance(state), Balance(banked));
}

TEST(CustomerLoop, OnceThePopularityMeterIsOpenEveryNoteEarnsItsBonus) {
  TempDir save("bonus");
  // A store already bought and stocked, the meter introduced.
  std::vector<std::string> args = {"--headless", "--save-dir", save.str(), "--set-int", "PopularityOpen=1",
                                   "--set-float", "Popularity=70", "--set-int", "ShelveZone_VegetableStage0Shelves=1",
                                   "--set-int", "CheckOutZone_0Stage0CheckOut=1", "--set-int", kGuidedQuestsDone};
  for (int i = 0; i < 8; ++i) {
    args.push_back("--set-int");
    args.push_back("BaseItemListShelveZone_VegetableShelfVegetable" + std::to_string(i) + "=1");
  }
  std::string script = save.File("bonus.txt",
                                 "wait 5.5\nwalkto Store/Stage0/TillArea/PlayerPoint\nwait 40\n"
                                 "walkto Store/Stage0/ShelveZone_Fruit/BuyMark\ndump\n"
                                 "walkto Store/Stage0/TillArea/MoneyArea\nwait 4\ndump\n");
  args.push_back("--script");
  args.push_back(script);
  AppRun run = RunGame(args);
  ASSERT_EQ(run.code, 0) << run.err;
  testing::ExpectShelvesOfferOnlyWhatTheyHold(run);
  std::vector<json> d = run.Dumps();
  ASSERT_EQ(d.size(), 2u);
  const int notes = PileNotes(d[0]);
  ASSERT_GT(notes, 0);
  const float popularity = Pref(d[1], "Popularity").get<float>();
  ASSERT_GT(popularity, 33.4f) << "the bonus stays one a note in this range";
  ASSERT_LT(popularity, 99.9f);
  const int bonus = popularity >= 66.67f ? 2 : 1;
  EXPECT_EQ(PileNotes(d[1]), 0);
  EXPECT_FLOAT_EQ(Balance(d[1]) - Balance(d[0]), (4.0f + bonus) * notes);
}

TEST(CustomerLoop, SteppingOnAZoneWithTooLittleMoneyPaysWhatThereIs) {
  TempDir save("partial");
  std::string script = save.File("pay.txt", "wait 5.5\nwalkto Store/Stage0/ShelveZone_Fruit/BuyMark\nwait 2\ndump\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-float", "Currency=75",
                        "--set-int", "ShelvesStage0ShelveZone_FruitwantedMoney=100"});
  ASSERT_EQ(run.code, 0) << run.err;
  testing::ExpectShelvesOfferOnlyWhatTheyHold(run);
  json s = run.Dumps().back();
  EXPECT_FLOAT_EQ(Balance(s), 0);
  EXPECT_EQ(Pref(s, "ShelvesStage0ShelveZone_FruitwantedMoney"), 25);
  EXPECT_EQ(DumpedObject(s, "Store/Stage0/ShelveZone_Fruit")["zone"]["price"], "$25");
  EXPECT_EQ(Pref(s, "ShelveZone_FruitStage0Shelves"), json()) << "not bought";
}

}  // namespace
}  // namespace grocer
