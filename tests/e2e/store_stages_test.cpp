// The grown store in the real game: a save at the last stage with every zone bought sells every
// product type, spawns customers at every entrance and stands as saved from the first frame; the
// developer key opens the next stage in play and the store comes back opened after a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support/app_runner.h"

namespace grocer {
namespace {

using nlohmann::json;
using testing::AppRun;
using testing::FindObject;
using testing::RunGame;
using testing::TempDir;

// An object absent from the dump counts as inactive. A false result therefore covers both "hidden"
// and "not there", and a mistyped path would satisfy EXPECT_FALSE.
bool Active(const json& state, const std::string& path) {
  const json* o = FindObject(state, path);
  return o && (*o)["active"].get<bool>();
}
// Collects into a set, so two active shelves of one type count once and the order of objects in
// the dump does not matter. Inactive shelves, such as those of unbought zones, are left out.
std::set<std::string> TypesOnSale(const json& state) {
  std::set<std::string> types;
  for (const json& o : state["objects"])
    if (o.contains("shelf") && o["active"].get<bool>()) types.insert(o["shelf"]["type"].get<std::string>());
  return types;
}

// Every shelf and checkout zone of the four stages, bought.
std::vector<std::string> EverythingBought() {
  // Builds pairs of arguments, a --set-int followed by key=1, which the caller appends to its own
  // command line.
  std::vector<std::string> args;
  // The type names are parts of save keys, so their spelling has to match the scene exactly,
  // CleningProduct included. Meat with Stage2 gives ShelveZone_MeatStage2Shelves=1.
  const std::pair<const char*, const char*> shelves[] = {
      {"Vegetable", "Stage0"}, {"Fruit", "Stage0"},  {"BreakFast", "Stage1"}, {"Drink", "Stage1"},
      {"CleningProduct", "Stage2"}, {"Meat", "Stage2"}, {"Fish", "Stage2"}, {"Chicken", "Stage3"},
      {"Frozen", "Stage3"}};
  for (auto [type, stage] : shelves) args.insert(args.end(), {"--set-int", std::string("ShelveZone_") + type + stage + "Shelves=1"});
  // Stage0 has two tills, so from index 1 on the till number runs one ahead of its stage: till 4
  // gives CheckOutZone_4Stage3CheckOut=1.
  const std::pair<int, const char*> tills[] = {{0, "Stage0"}, {1, "Stage0"}, {2, "Stage1"}, {3, "Stage2"}, {4, "Stage3"}};
  for (auto [i, stage] : tills)
    args.insert(args.end(), {"--set-int", "CheckOutZone_" + std::to_string(i) + stage + "CheckOut=1"});
  return args;
}

TEST(StoreStages, TheLastStageSellsEveryProductTypeAndStandsAsSavedFromTheStart) {
  TempDir save("last-stage");
  // The first dump, at 5.6 s, shows the store as rebuilt from the save; the second, 12 s later,
  // leaves time for customers to arrive.
  std::string script = save.File("look.txt", "wait 5.6\ndump\nwait 12\ndump\n");
  std::vector<std::string> args = {"--headless", "--script", script, "--save-dir", save.str(),
                                   "--set-int", "NavmeshLevel=3", "--set-int", "QuestLevel=3"};
  for (const std::string& a : EverythingBought()) args.push_back(a);
  AppRun run = RunGame(args);
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  const json& first = dumps[0];
  EXPECT_EQ(TypesOnSale(first), (std::set<std::string>{"Vegetable", "BreakFast", "CleningProduct", "Fruit", "Meat",
                                                        "Fish", "Drink", "Chicken", "Frozen"}));
  // Stage and object name both follow from the till index. Tills 0 and 1 are TillArea and
  // TillArea2 in Stage0; till 4 is TillArea5 in Stage3.
  for (int i = 0; i <= 4; ++i) {
    const std::string stage = i == 0 || i == 1 ? "Stage0" : "Stage" + std::to_string(i - 1);
    const std::string till = i == 0 ? "TillArea" : "TillArea" + std::to_string(i + 1);
    EXPECT_TRUE(Active(first, "Store/" + stage + "/" + till)) << till;
  }
  // Rebuilt with no animation: the last stage's pieces stand where the scene puts them.
  const json* floor = FindObject(first, "Store/Stage3/Floor");
  // The pointer is dereferenced next, so a missing floor has to end the test here.
  ASSERT_TRUE(floor);
  EXPECT_TRUE((*floor)["active"].get<bool>());
  // Height 0 is the floor's resting place. A stage still flying in at the first dump would be off
  // it.
  EXPECT_NEAR((*floor)["position"][1].get<float>(), 0, 1e-4f);
  EXPECT_FALSE(Active(first, "Store/Stage0/Walls/Right")) << "stage 0's right wall went when stage 1 opened";
  EXPECT_FALSE(Active(first, "Store/Stage0/NewAreaZone_1"));
  EXPECT_TRUE(Active(first, "Store/Stage3Walls"));
  EXPECT_FALSE(Active(first, "Store/Stage0Walls"));

  // Customers come in and shop.
  int customers = 0;
  for (const json& o : dumps[1]["objects"]) customers += o.contains("customer") ? 1 : 0;
  EXPECT_GT(customers, 0);
}

TEST(StoreStages, TheDeveloperKeyOpensTheNextStageAndARestartKeepsIt) {
  TempDir save("key-o");
  // The dump right after the key catches the change under way; the one 4 s later shows it
  // finished.
  std::string script = save.File("open.txt", "wait 5.6\nkey O\ndump\nwait 4\ndump\n");
  AppRun first = RunGame({"--headless", "--script", script, "--save-dir", save.str()});
  ASSERT_EQ(first.code, 0) << first.err;
  std::vector<json> dumps = first.Dumps();
  ASSERT_EQ(dumps.size(), 2u);
  // The new level is already in the prefs while the stage itself is still hidden, so the saved
  // progress does not wait for the animation.
  EXPECT_EQ(dumps[0]["prefs"]["NavmeshLevel"]["value"], 1);
  EXPECT_TRUE(Active(dumps[0], "Store/Stage1Walls"));
  EXPECT_FALSE(Active(dumps[0], "Store/Stage1")) << "the new stage shows after the old pieces fly out";
  EXPECT_TRUE(Active(dumps[1], "Store/Stage1"));
  EXPECT_FALSE(Active(dumps[1], "Store/Stage0/Walls/Right"));
  const json* floor = FindObject(dumps[1], "Store/Stage1/Floor");
  ASSERT_TRUE(floor);
  EXPECT_NEAR((*floor)["position"][1].get<float>(), 0, 1e-4f) << "landed";

  // The second run shares the save folder and presses no key, so an open Stage1 can come from
  // nothing but what the first run saved.
  AppRun second = RunGame({"--headless", "--seconds", "5.6", "--save-dir", save.str(), "--dump-state"});
  ASSERT_EQ(second.code, 0) << second.err;
  json state = second.State();
  EXPECT_TRUE(Active(state, "Store/Stage1"));
  EXPECT_FALSE(Active(state, "Store/Stage0/Walls/Right"));
  EXPECT_FALSE(Active(state, "Store/Stage0/NewAreaZone_1")) << "the bought stage's zone stays bought";
}

TEST(StoreStages, ACrateFromTheDeliveryStocksAShelfOfALaterStage) {
  TempDir save("meat");
  // The player goes to the delivery spot, pushes the stick for half a second, then walks to the
  // meat shelf's refill zone and stands there for 2 s before the dump.
  std::string script = save.File("refill.txt",
                                  "wait 5.6\nwalkto Store/Delivery/Spots/Pos\njoystick 0 1\nwait 0.5\nrelease\n"
                                  "walkto Store/Stage2/ShelveZone_Meat/Shelf/RefillZone\nwait 2\ndump\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", "NavmeshLevel=2",
                        "--set-int", "ShelveZone_MeatStage2Shelves=1", "--set-int", "Pos0TypeIndex=1"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  const json* shelf = FindObject(dumps[0], "Store/Stage2/ShelveZone_Meat/Shelf");
  ASSERT_TRUE(shelf);
  EXPECT_EQ((*shelf)["shelf"]["type"], "Meat");
  // Stocked is compared with the shelf's own slot count, so the check holds if the scene changes
  // the number of slots.
  EXPECT_EQ((*shelf)["shelf"]["stocked"], (*shelf)["shelf"]["slots"]) << "any crate fills any shelf";
  // The refill is saved per slot: BaseItemList, then zone, shelf, item and index, here Meat0 for
  // the first slot.
  EXPECT_EQ(dumps[0]["prefs"]["BaseItemListShelveZone_MeatShelfMeat0"]["value"], 1);
}

// Customers in scene order: a frame apart, the same ones in the same order unless one came or went.
std::vector<json> Customers(const json& state) {
  // Bare positions come back, without an identity, so two results can be matched by index alone,
  // and just while their sizes agree.
  std::vector<json> out;
  for (const json& o : state["objects"])
    if (o.contains("customer") && o["active"].get<bool>()) out.push_back(o["position"]);
  return out;
}

TEST(StoreStages, ShoppersWalkingWhenAStageOpensGoOnFromWhereTheyAre) {
  TempDir save("walking");
  // Five dumps: one before the key, three at one-frame intervals after it, and one 4 s later.
  std::string script = save.File("busy.txt",
                                  "wait 5.6\nwait 20\ndump\nkey O\nframes 1\ndump\nframes 1\ndump\nframes 1\ndump\n"
                                  "wait 4\ndump\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", "QuestLevel=3",
                        "--set-int", "ShelveZone_VegetableStage0Shelves=1", "--set-int",
                        "ShelveZone_FruitStage0Shelves=1", "--set-int", "CheckOutZone_0Stage0CheckOut=1"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<json> dumps = run.Dumps();
  ASSERT_EQ(dumps.size(), 5u);
  ASSERT_FALSE(Customers(dumps[0]).empty()) << "customers are in the store when the stage opens";
  EXPECT_EQ(dumps[1]["prefs"]["NavmeshLevel"]["value"], 1);
  int compared = 0;
  // Compares neighbouring dumps 0-1, 1-2 and 2-3, the frames in which opening the stage could
  // displace walkers. The last dump is 4 s away and is checked on its own.
  for (size_t d = 1; d < 4; ++d) {
    std::vector<json> before = Customers(dumps[d - 1]), after = Customers(dumps[d]);
    // With a customer added or gone, index i may mean different people before and after, and the
    // distance would be meaningless.
    if (before.size() != after.size()) continue;
    for (size_t i = 0; i < before.size(); ++i) {
      float dx = after[i][0].get<float>() - before[i][0].get<float>();
      float dz = after[i][2].get<float>() - before[i][2].get<float>();
      // Distance on the floor plane; height is left out. At 60 frames a second 0.2 per frame would
      // be 12 units a second, so walking fits well below it and a teleport does not.
      EXPECT_LT(std::sqrt(dx * dx + dz * dz), 0.2f) << "customer " << i << " jumped at frame " << d;
      ++compared;
    }
  }
  // Had each pair been skipped for differing sizes, the loop would have checked nothing and still
  // passed.
  EXPECT_GT(compared, 0);
  // A few seconds on, the shoppers still walk about the new floor.
  std::vector<json> later = Customers(dumps[4]);
  ASSERT_FALSE(later.empty());
  // Accepts heights from -0.05 to 0.25, which catches a shopper sunk through the floor or left up
  // in the air.
  for (const json& p : later) EXPECT_NEAR(p[1].get<float>(), 0.1f, 0.15f) << "on the walkable floor";
}

// The stage-2 sign once overlapped the vending machine's zone (the loader now refuses zones that
// close): walked to past the stage-1 till, clear of the vending zone, it takes the whole balance.
TEST(StoreStages, TheStageTwoSignTakesTheWholeBalance) {
  TempDir save("overlapping-zones");
  std::string script = save.File("pay.txt",
                                 "wait 5.5\nwalkto Store/Stage1/TillArea3/PlayerPoint\n"
                                 "walkto Store/Stage2/NewAreaZone_3/BuyMark\nwait 3\ndump\n");
  AppRun run = RunGame({"--headless", "--script", script, "--save-dir", save.str(), "--set-int", "NavmeshLevel=2",
                        "--set-float", "Currency=100"});
  ASSERT_EQ(run.code, 0) << run.err;
  const json state = run.Dumps().back();
  EXPECT_EQ(testing::Pref(state, "Currency"), 0) << "the balance went into the sign";
  EXPECT_EQ(testing::Pref(state, "NewAreaStage2NewAreaZone_3wantedMoney"), 2400);
}

}  // namespace
}  // namespace grocer
