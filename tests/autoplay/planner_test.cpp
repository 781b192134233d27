// What the autoplaying player does next, decided on small hand-built views of the store.
#include "autoplay/planner.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/case_names.h"

namespace grocer::autoplay {
namespace {

// A store in free play with one shelf, one till and a stage sign, nothing going on.
WorldView Store() {
  // Each table case and each plain test below takes a fresh copy of this view and changes only
  // what it is about, so a value altered here shifts all of them at once.
  WorldView w;
  w.quest.freePlay = true;
  w.stage = 0;
  w.stages = 4;
  // Both shelves start stocked, so neither asks for a crate; a case that needs room on a shelf
  // lowers stocked itself.
  w.shelves = {{"Store/Veg/Shelf", "Vegetable", "Store/Veg/Shelf/RefillZone", 8, 8},
               {"Store/Fruit/Shelf", "Fruit", "Store/Fruit/Shelf/RefillZone", 6, 6}};
  w.checkouts = {{"Store/Till", "Store/Till/PlayerPoint", 0, false}};
  // The first zone is the stage sign, which tests reprice as zones[0], and the second is a side
  // purchase. The only balance in these tests that covers either sign is 650.
  w.zones = {{"Store/NewArea", "Store/NewArea/BuyMark", "New Area", 600, {}, false},
             {"Store/Hauler", "Store/Hauler/BuyMark", "Hauler", 500, {}, false}};
  w.mopStand = "Store/MopStand";
  w.basketReturn = "Store/BasketReturn";
  return w;
}

// One row of the table: setUp edits the basic store, then both the kind and the place of the
// chosen goal must match. A goal that leads nowhere, such as Wait, has an empty place.
struct PlanCase {
  const char* what;
  std::function<void(WorldView&)> setUp;
  GoalKind kind;
  std::string place;
};
// GoogleTest finds this overload by the argument's type; without it a failing case would be shown
// as the raw bytes of the struct.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.what; }

class Plan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Plan, PicksTheGoalASensiblePlayerWould) {
  WorldView world = Store();
  GetParam().setUp(world);
  Goal goal = ChooseGoal(world);
  EXPECT_EQ(goal.kind, GetParam().kind) << goal.why;
  EXPECT_EQ(goal.place, GetParam().place) << goal.why;
}

INSTANTIATE_TEST_SUITE_P(
    Goals, Plan,
    ::testing::Values(
        PlanCase{"an advert waits for its close",
                 [](WorldView& w) {
                   w.buttons = {{"AdsInterstitial/Cover/Close", true}};
                 },
                 GoalKind::TapButton, "AdsInterstitial/Cover/Close"},
        PlanCase{"a free boost is taken, not declined",
                 [](WorldView& w) {
                   w.buttons = {{"HUD/Offers/FreeSkatePanel/NoThanks", true}, {"HUD/Offers/FreeSkatePanel/Take", true}};
                 },
                 GoalKind::TapButton, "HUD/Offers/FreeSkatePanel/Take"},
        PlanCase{"a carried crate goes to a shelf of its kind",
                 [](WorldView& w) {
                   w.cratesHeld = 1;
                   w.carriedTypes = {"Fruit"};
                   w.shelves[0].stocked = 0;
                   w.shelves[1].stocked = 3;
                 },
                 GoalKind::Walk, "Store/Fruit/Shelf/RefillZone"},
        PlanCase{"a sleeping cashier is woken",
                 [](WorldView& w) {
                   w.workers = {{"Store/Cashier_0", true}};
                 },
                 GoalKind::Walk, "Store/Cashier_0"},
        PlanCase{"a stray basket is handed in first",
                 [](WorldView& w) {
                   w.holdingBascet = true;
                   w.shown = {{"Store/BasketReturn", {5, 0, 5}, ""}};
                   w.workers = {{"Store/Cashier_0", true}};
                 },
                 GoalKind::Walk, "Store/BasketReturn"},
        PlanCase{"a stray basket lying about is gathered when nothing presses",
                 [](WorldView& w) {
                   w.strayBaskets = {{9, 0, 9}, {2, 0, 1}};
                 },
                 GoalKind::Walk, ""},
        PlanCase{"a waiting queue is served before a stray basket is gathered",
                 [](WorldView& w) {
                   w.strayBaskets = {{2, 0, 1}};
                   w.checkouts[0].queue = 2;
                 },
                 GoalKind::Walk, "Store/Till/PlayerPoint"},
        PlanCase{"the mop goes back when no quest asks for it", [](WorldView& w) { w.holdingMop = true; },
                 GoalKind::Walk, "Store/MopStand"},
        PlanCase{"a big pile is banked before serving on",
                 [](WorldView& w) {
                   w.piles = {{"Store/Till/MoneyArea", 20}};
                   w.checkouts[0].queue = 2;
                 },
                 GoalKind::Walk, "Store/Till/MoneyArea"},
        PlanCase{"a queue without a cashier is served",
                 [](WorldView& w) {
                   w.piles = {{"Store/Till/MoneyArea", 3}};
                   w.checkouts[0].queue = 2;
                 },
                 GoalKind::Walk, "Store/Till/PlayerPoint"},
        PlanCase{"the next stage is paid for once affordable", [](WorldView& w) { w.balance = 650; }, GoalKind::Walk,
                 "Store/NewArea/BuyMark"},
        PlanCase{"a side purchase waits while the stage is far off",
                 [](WorldView& w) {
                   w.balance = 30;
                   w.checkouts[0].cashierAwake = true;
                 },
                 GoalKind::Wait, ""},
        PlanCase{"an upgrade quest opens the panel first",
                 [](WorldView& w) {
                   w.quest = {3, false, false, "UpgradeQuest", "Quests/Steps/Faster", "Player", false,
                              "HUD/Panel/Buttons/SpeedButton"};
                   w.balance = 100;
                   w.upgrades = {{"HUD/Panel/Buttons/SpeedButton", "Speed", 60}};
                   w.buttons = {{"HUD/UpgradesButton", true}, {"HUD/Panel/Header/Close", false}};
                 },
                 GoalKind::TapButton, "HUD/UpgradesButton"},
        PlanCase{"an upgrade quest taps its button in the open panel",
                 [](WorldView& w) {
                   w.quest = {3, false, false, "UpgradeQuest", "Quests/Steps/Faster", "Player", false,
                              "HUD/Panel/Buttons/SpeedButton"};
                   w.balance = 100;
                   w.upgrades = {{"HUD/Panel/Buttons/SpeedButton", "Speed", 60}};
                   w.buttons = {{"HUD/Panel/Buttons/SpeedButton", true}, {"HUD/Panel/Header/Close", true}};
                 },
                 GoalKind::TapButton, "HUD/Panel/Buttons/SpeedButton"},
        PlanCase{"an upgrade quest opens the closed tab of its card",
                 [](WorldView& w) {
                   w.quest = {3, false, false, "UpgradeQuest", "Quests/Steps/Sooner", "Player", false,
                              "HUD/Panel/Pages/Products/DeliveryTimeButton", 80};
                   w.balance = 100;
                   w.upgrades = {{"HUD/Panel/Pages/Player/SpeedButton", "Speed", 60}};
                   w.buttons = {{"HUD/Panel/Pages/Player/SpeedButton", true}, {"HUD/Panel/Tabs/ProductsTab", true},
                                {"HUD/Panel/Header/Close", true}};
                 },
                 GoalKind::TapButton, "HUD/Panel/Tabs/ProductsTab"},
        PlanCase{"a spending quest buys upgrades although a cheap stage is on offer",
                 [](WorldView& w) {
                   w.quest = {19, false, false, "MoneyControl", "Quests/Steps/Spend", "Player", true, ""};
                   w.zones[0].price = 100;
                   w.balance = 90;
                   w.upgrades = {{"HUD/Panel/Pages/Player/SpeedButton", "Speed", 60}};
                   w.buttons = {{"HUD/Panel/Pages/Player/SpeedButton", true}, {"HUD/Panel/Header/Close", true}};
                 },
                 GoalKind::TapButton, "HUD/Panel/Pages/Player/SpeedButton"},
        PlanCase{"an open panel is closed before walking off",
                 [](WorldView& w) {
                   w.quest = {5, false, false, "ColliderQuest", "Quests/Steps/Ring", "Store/Ring", false, ""};
                   w.upgrades = {{"HUD/Panel/Buttons/SpeedButton", "Speed", 60}};
                   w.buttons = {{"HUD/Panel/Header/Close", true}};
                 },
                 GoalKind::TapButton, "HUD/Panel/Header/Close"},
        PlanCase{"a purchase quest pays into its sign",
                 [](WorldView& w) {
                   w.quest = {1, false, false, "UnlockShelfQuest", "Quests/Steps/Open", "Store/Hauler/BuyMark", false, ""};
                   w.balance = 50;
                 },
                 GoalKind::Walk, "Store/Hauler/BuyMark"}),
    testing::NameFromWhat());

TEST(Plan, TheNearestStrayBasketIsGatheredAndNoneWithCratesInHand) {
  WorldView world = Store();
  world.player = {1, 0, 1};
  world.strayBaskets = {{9, 0, 9}, {2, 0, 1}, {-6, 0, 4}};
  Goal goal = ChooseGoal(world);
  ASSERT_EQ(goal.kind, GoalKind::Walk) << goal.why;
  ASSERT_TRUE(goal.usePoint);
  EXPECT_EQ(goal.point, glm::vec3(2, 0, 1));
  world.cratesHeld = 1;
  EXPECT_FALSE(ChooseGoal(world).usePoint && ChooseGoal(world).point == glm::vec3(2, 0, 1));
}

TEST(Plan, TheStoreIsCompleteOnlyAtTheLastStageWithTheQuestsDone) {
  WorldView world = Store();
  EXPECT_FALSE(IsComplete(world)) << "a stage sign is on offer";
  // This removes the side purchase as well, so an empty list of signs is shown not to be enough
  // while the stage is still 0.
  world.zones.clear();
  EXPECT_FALSE(IsComplete(world)) << "between two stages no sign shows yet";
  // Stages count from 0, so 3 is the last of the 4.
  world.stage = 3;
  EXPECT_TRUE(IsComplete(world));
  world.quest.freePlay = false;
  EXPECT_FALSE(IsComplete(world));
}

TEST(Plan, UpgradesGoByRankAndLeaveTheStageItsMoney) {
  WorldView world = Store();
  // The list is in neither rank nor price order, so taking the first entry or the cheapest one
  // gives Capacity and fails the first check.
  world.upgrades = {{"b/Capacity", "Capacity", 40}, {"b/Profit", "Profit", 100}, {"b/Speed", "Speed", 60}};
  world.balance = 120;
  // The result is a pointer, so the test stops here on null before the name is read through it.
  ASSERT_NE(UpgradeToBuy(world, world.balance), nullptr);
  EXPECT_EQ(UpgradeToBuy(world, world.balance)->name, "Profit");
  world.balance = 90;
  EXPECT_EQ(UpgradeToBuy(world, world.balance)->name, "Speed") << "the best one affordable";
  // The balance of 90 still covers Speed, so only the stage's price rules it out: 60 is 40% of 150
  // and is refused, while 40 is about 27% and passes. Against the earlier price of 600, even
  // Profit at 100 was a small share.
  world.zones[0].price = 150;
  EXPECT_EQ(UpgradeToBuy(world, world.balance)->name, "Capacity") << "only what is small beside the stage's price";
}

}  // namespace
}  // namespace grocer::autoplay
