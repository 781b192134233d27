// Purchase zones: the label, the saved amount owed, paying in by standing on a zone, free and
// rewarded-free zones, and what each kind shows once bought, also after a restart.
#include "expansion/buy_trigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "ads/ads_manager.h"
#include "core/economy_manager.h"
#include "customers/customer_produck_control.h"
#include "expansion/new_area_buy.h"
#include "platform/analytics.h"
#include "player/player_trigger.h"
#include "support/case_names.h"
#include "support/loop_fixture.h"

namespace grocer {
namespace {

// Pins ZonePriceText and ZoneFillAmount as plain functions of the amounts, without a scene. The
// text shows the remaining amount as it stands, negative ones included, while the fill is held
// between 0 and 1.
TEST(ZoneLabel, ShowsTheCompactAmountOwedAndTheShareAlreadyPaid) {
  struct Case {
    bool free;
    int remaining, wanted;
    const char* text;
    float fill;
  };
  // The fill is (wanted - remaining) / wanted: 1500 left of 2500 gives 1000 / 2500 = 0.4. Owing
  // 900 of 600 would be negative and becomes 0; a price of zero or below gives 0 without a
  // division. INT_MIN left of INT_MAX comes to about 2 and is cut to 1, though the subtraction
  // would not fit an int.
  for (Case c : {Case{false, 100, 100, "$100", 0}, Case{false, 1500, 2500, "$1.5K", 0.4f},
                 Case{false, 0, 300, "$0", 1}, Case{true, 250, 250, "FREE", 0}, Case{false, 0, 0, "$0", 0},
                 Case{false, 900, 600, "$900", 0},
                 // Extreme ints from a damaged save or a scene: the share is computed without overflow.
                 Case{false, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "$-2147483648", 1},
                 Case{false, 0, std::numeric_limits<int>::max(), "$0", 1},
                 Case{false, -5, std::numeric_limits<int>::min(), "$-5", 0}}) {
    EXPECT_EQ(ZonePriceText(c.free, c.remaining), c.text);
    EXPECT_FLOAT_EQ(ZoneFillAmount(c.remaining, c.wanted), c.fill) << c.remaining << "/" << c.wanted;
  }
}

class Zones : public testing::LoopTest {};

TEST_F(Zones, ANewZoneStartsAtItsFullPriceAndSavesIt) {
  LoadLoop();
  // The default of -1 tells a key that was never written from a saved amount.
  EXPECT_EQ(PlayerPrefs::GetInt(testing::kShelfZoneOwed, -1), 100);
  EXPECT_EQ(shelfZone().PriceText(), "$100");
  EXPECT_FLOAT_EQ(shelfZone().FillAmount(), 0);
  EXPECT_EQ(shelfZone().Caption(), "Vegetables");
  EXPECT_FALSE(shelfZone().Unlocked());
  EXPECT_FALSE(shelf().gameObject().activeSelf()) << "the shelf waits for its zone";
  EXPECT_TRUE(Obj("Store/Stage0/ShelveZone_Vegetable/BuyMark").activeSelf());
  EXPECT_FALSE(till().gameObject().activeSelf()) << "so does the checkout";
}

// Whether a zone is bought is read under its name and stage: renaming or moving it out of its
// stage reads another key at once, however often it was asked before.
TEST_F(Zones, BoughtIsReadUnderTheZonesCurrentNameAndStage) {
  LoadLoop();
  BuyTrigger& zone = shelfZone();
  // Marks the zone bought through its key, with no payment and none of the effects of a purchase.
  zone.SetUnlock(1);
  ASSERT_TRUE(zone.Unlocked());
  GameObject& object = zone.gameObject();
  const std::string name = object.name;
  object.name = name + "Copy";
  EXPECT_FALSE(zone.Unlocked()) << "a renamed zone has its own key";
  object.name = name;
  EXPECT_TRUE(zone.Unlocked());
  // The name is back to the original here, so the lost stage alone makes the zone read as
  // unbought.
  object.transform().SetParent(nullptr);
  EXPECT_FALSE(zone.Unlocked()) << "outside its stage the zone's key names no stage";
}

// One row of the payment table: the state before, how long the player stands, and the state after.
// The later balances are compared within the tolerance, since stepping off can fall between two
// frames.
struct PayCase {
  const char* what;
  float balance;
  int owed;
  double standSeconds;  ///< on the zone, from stepping on
  float balanceAfter;
  int owedAfter;
  bool bought;
  float tolerance = 1.5f;  ///< money units: a frame of the payment is worth 75 / 60
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const PayCase& c, std::ostream* os) { *os << c.what; }

class PayIn : public testing::LoopTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayIn, MovesTheBalanceIntoTheZoneWhileThePlayerStands) {
  const PayCase& c = GetParam();
  // Both values go into the prefs before the scene is loaded, so the zone and the economy start
  // from them as from a save.
  PlayerPrefs::SetInt(testing::kShelfZoneOwed, c.owed);
  PlayerPrefs::SetFloat("Currency", c.balance);
  LoadLoop();
  PlayerOnShelfZone();
  StepSeconds(c.standSeconds);
  PlayerAway();
  // The extra time after leaving would expose a payment that went on without the player.
  StepSeconds(1.5);
  EXPECT_NEAR(Balance(), c.balanceAfter, c.tolerance) << c.what;
  EXPECT_NEAR(PlayerPrefs::GetInt(testing::kShelfZoneOwed), c.owedAfter, c.tolerance) << c.what;
  EXPECT_EQ(shelfZone().Unlocked(), c.bought) << c.what;
  // What left the balance is what the zone received.
  EXPECT_NEAR(c.balance - Balance(), c.owed - PlayerPrefs::GetInt(testing::kShelfZoneOwed), 1.0) << c.what;
}

// A payment is min(balance, owed), moved evenly over one second after a wait of 0.5 s. Leaving
// after 0.5 + 0.5 s with 75 has moved half, 37.5, so about 38 stay and 62 are owed. With 500
// against 100 the price is the limit and 400 remain; 0.3 s ends inside the wait.
INSTANTIATE_TEST_SUITE_P(
    Table, PayIn,
    ::testing::Values(PayCase{"75 on a zone owing 100", 75, 100, 2.0, 0, 25, false},
                      PayCase{"stepping off half-way through the second", 75, 100, 0.5 + 0.5, 38, 62, false, 3},
                      PayCase{"30 on a zone owing 100", 30, 100, 2.0, 0, 70, false},
                      PayCase{"500 on a zone owing 100", 500, 100, 2.0, 400, 0, true},
                      PayCase{"leaving before the wait moves nothing", 500, 100, 0.3, 500, 100, false},
                      PayCase{"no money: the second runs and moves nothing", 0, 100, 2.0, 0, 100, false}), grocer::testing::NameFromWhat());

// The saved amount is limited to 0 .. price: 900 of 150 becomes 150 and -1000 becomes 0. A
// negative price counts as 0, so 5 of -20 owes 0.
TEST(ZoneSave, ASavedAmountOwedOutsideZeroToThePriceIsClamped) {
  struct Case {
    int saved, price, owed;
  };
  for (Case c : {Case{70, 150, 70}, Case{-1000, 150, 0}, Case{900, 150, 150}, Case{0, 150, 0}, Case{5, -20, 0},
                 Case{std::numeric_limits<int>::min(), 150, 0}})
    EXPECT_EQ(SavedOwed(c.saved, c.price), c.owed) << c.saved << " of " << c.price;
}

TEST_F(Zones, ADamagedSaveOrAFortuneNeitherPaysThePlayerNorRaisesThePrice) {
  struct Case {
    const char* what;
    float balance;
    int savedOwed;
    float balanceAfter;
    int owedAfter;
    bool bought;
    const char* damagedKey;
    int reports = 1;
  };
  // 3e9 is above the largest int, 2147483647, so the third case would break a payment that put the
  // balance through an int. Floats of that size are 256 apart, so 3e9f - 100 rounds back to 3e9f,
  // and the bought zone and its zero debt are what show the payment.
  for (const Case& c : {Case{"a negative amount owed is nothing owed, and nothing is paid back", 200, -1000, 200, 0, true,
                             testing::kShelfZoneOwed},
                        Case{"a negative balance is none and owes no more", -50, 100, 0, 100, false, "Currency"},
                        Case{"a balance past int pays the price and no more", 3e9f, 100, 3e9f - 100, 0, true, "Currency", 0}}) {
    // The cases share one test, so each starts over. The log matters most: the second case leaves
    // a line naming Currency, and the third expects none.
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
    Log::Clear();
    PlayerPrefs::SetInt(testing::kShelfZoneOwed, c.savedOwed);
    PlayerPrefs::SetFloat("Currency", c.balance);
    LoadLoop();
    // Counted right after loading, before the player pays, so the lines come from reading the
    // save.
    EXPECT_EQ(std::count_if(Log::Lines().begin(), Log::Lines().end(),
                            [&](const LogLine& l) { return l.text.find(c.damagedKey) != std::string::npos; }),
              c.reports)
        << c.what << ": one line names the damaged key";
    PlayerOnShelfZone();
    StepSeconds(2);
    EXPECT_FLOAT_EQ(Balance(), c.balanceAfter) << c.what;
    EXPECT_EQ(PlayerPrefs::GetInt(testing::kShelfZoneOwed), c.owedAfter) << c.what;
    EXPECT_EQ(shelfZone().Unlocked(), c.bought) << c.what;
  }
}

TEST_F(Zones, MoneySpentDuringAPaymentIsNotTakenTwice) {
  // The numbers make the money run short midway. The payment sets out to move 150 of 200, then 60
  // are spent elsewhere, which leaves 140 for a price of 150.
  options.shelfPrice = 150;
  PlayerPrefs::SetFloat("Currency", 200);
  LoadLoop();
  PlayerOnShelfZone();
  StepSeconds(0.5 + 0.3);  // the wait is over and the payment is under way
  // The two bounds prove the payment has begun and is not yet finished, and that 60 can still be
  // taken without going below zero.
  ASSERT_LT(Balance(), 200);
  ASSERT_GT(Balance(), 60);
  economy().AddCurrency(-60);  // an upgrade bought from the panel meanwhile
  // 90 frames are 1.5 s, longer than the rest of the payment. The balance is checked per frame
  // because a dip below zero could be gone again by the end.
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    ASSERT_GE(Balance(), 0) << "frame " << frame;
  }
  PlayerAway();
  Step();
  EXPECT_FLOAT_EQ(Balance(), 0);
  // 200 - 60 = 140 reached the zone, and 150 - 140 = 10 is still owed.
  EXPECT_EQ(PlayerPrefs::GetInt(testing::kShelfZoneOwed), 10) << "the zone received only what the balance held";
  EXPECT_FALSE(shelfZone().Unlocked());
}

// Two signs side by side: the player steps onto the second before the physics reports it off the
// first. Leaving the first must not cancel the payment into the second.
TEST_F(Zones, SteppingOffOneZoneKeepsThePaymentIntoTheNextOne) {
  options.shelfPrice = 100;
  PlayerPrefs::SetFloat("Currency", 100);
  LoadLoop();
  PlayerTrigger& player = *Obj("Player").GetComponent<PlayerTrigger>();
  // The handlers are called by hand to fix the order: enter the till, enter the shelf, leave the
  // till. No time passes between them, so the till's wait has not run out and it takes nothing of
  // the 100.
  player.ZoneEntered(tillZone().gameObject());
  player.ZoneEntered(shelfZone().gameObject());
  player.ZoneExited(tillZone().gameObject());
  StepSeconds(2);  // still on the shelf's sign: the calls above are all the zones hear
  EXPECT_TRUE(shelfZone().Unlocked()) << "the shelf was paid for";
  EXPECT_FLOAT_EQ(Balance(), 0);
}

TEST_F(Zones, MoneyEarnedDuringAPaymentIsKept) {
  PlayerPrefs::SetInt(testing::kShelfZoneOwed, 100);
  PlayerPrefs::SetFloat("Currency", 75);
  LoadLoop();
  PlayerOnShelfZone();
  StepSeconds(0.8);  // the wait is over and the payment is under way
  EconomyManager::Instance()->AddCurrency(10);
  StepSeconds(1.5);
  PlayerAway();
  // The amount is fixed when the payment starts: min(75, 100) = 75. The 10 earned during it are
  // not drawn in, so 25 stay owed and 10 stay in the balance.
  EXPECT_EQ(PlayerPrefs::GetInt(testing::kShelfZoneOwed), 25) << "the payment planned at the start";
  EXPECT_NEAR(Balance(), 10, 0.01) << "the income that came in meanwhile stays";
}

TEST_F(Zones, PayingResumesWhereItStoppedAfterARestart) {
  PlayerPrefs::SetFloat("Currency", 30);
  LoadLoop();
  PlayerOnShelfZone();
  StepSeconds(2);
  EXPECT_EQ(PlayerPrefs::GetInt(testing::kShelfZoneOwed), 70);
  PlayerAway();
  // Two frames let the player's exit take effect before the restart.
  Step(2);
  Restart();
  EXPECT_EQ(shelfZone().PriceText(), "$70");
  // Measured against the full price and not against what was left at the restart: (100 - 70) / 100
  // = 0.3.
  EXPECT_FLOAT_EQ(shelfZone().FillAmount(), 0.3f);
  economy().SetCurrency(100);
  PlayerOnShelfZone();
  StepSeconds(2);
  EXPECT_TRUE(shelfZone().Unlocked());
  // The second visit takes the 70 still owed, not the original 100.
  EXPECT_FLOAT_EQ(Balance(), 30);
}

TEST_F(Zones, NotesFlyFromThePoolIntoTheZoneWhileMoneyLasts) {
  PlayerPrefs::SetFloat("Currency", 1000);
  options.shelfPrice = 900;
  LoadLoop();
  PlayerOnShelfZone();
  // 0.5 s of waiting, one second of payment and a little over. At one note per 0.075 s that second
  // gives about 13, and the bounds allow for frame rounding.
  StepSeconds(1.6);
  EXPECT_GE(player().notesSent, 10) << "one every 0.075 s for the second";
  EXPECT_LE(player().notesSent, 15);
}

TEST_F(Zones, BuyingAShelfZoneShowsTheShelfFullAndSellsItsType) {
  PlayerPrefs::SetFloat("Currency", 100);
  LoadLoop();
  int heard = 0;
  // The listener counts calls, so a purchase announced again in later frames, while the player
  // still stands there, would show as more than one.
  shelfZone().onBuy.AddListener([&] { ++heard; });
  PlayerOnShelfZone();
  StepSeconds(2);
  ASSERT_TRUE(shelfZone().Unlocked());
  EXPECT_EQ(heard, 1);
  // Time for the shelf to grow back to full size, which the scale check at the end relies on.
  StepSeconds(0.5);
  EXPECT_TRUE(shelf().gameObject().activeSelf());
  EXPECT_EQ(shelf().AvaibleCount(), 6);
  EXPECT_EQ(shelf().toGettingItemCount(), 6);
  EXPECT_FALSE(Obj("Store/Stage0/ShelveZone_Vegetable/BuyMark").activeSelf());
  EXPECT_TRUE(Obj("Store/Stage0/ShelveZone_Vegetable/Marker").activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("BaseItemListShelveZone_VegetableShelfTomato3"), 1) << "saved full";
  EXPECT_NEAR(shelf().transform().localScale().x, 1, 1e-4) << "grown back to its size";
}

TEST_F(Zones, ARestartRebuildsBoughtZonesAndReportsTheirTypesAgain) {
  PlayerPrefs::SetInt(testing::kShelfZoneBought, 1);
  // Two of the six slots are saved as filled. A restart that treated the bought zone as a new
  // purchase would fill the shelf and give 6.
  PlayerPrefs::SetInt("BaseItemListShelveZone_VegetableShelfTomato0", 1);
  PlayerPrefs::SetInt("BaseItemListShelveZone_VegetableShelfTomato4", 1);
  LoadLoop();
  Step();
  EXPECT_TRUE(shelf().gameObject().activeSelf());
  EXPECT_EQ(shelf().AvaibleCount(), 2) << "the saved stock, not a full shelf";
  EXPECT_FALSE(Obj("Store/Stage0/ShelveZone_Vegetable/BuyMark").activeSelf());
  EXPECT_EQ(CustomerProduckControl::Instance()->TargetProducts(), 0) << "vegetables are level 0's type already";
}

TEST_F(Zones, ABoughtCheckoutZoneShowsItsTillWhichOpens) {
  PlayerPrefs::SetFloat("Currency", 200);
  LoadLoop();
  EXPECT_TRUE(CheckOutManager::Instance()->Open().empty());
  PlayerOnTillZone();
  StepSeconds(2);
  ASSERT_TRUE(tillZone().Unlocked());
  // The till zone costs 150: 200 - 150 = 50.
  EXPECT_FLOAT_EQ(Balance(), 50);
  // The till is switched on by the purchase and needs a frame or so to start and appear among the
  // open ones.
  Step(2);
  EXPECT_TRUE(till().gameObject().activeSelf());
  ASSERT_EQ(CheckOutManager::Instance()->Open().size(), 1u);
  EXPECT_TRUE(spawn().tween.IsRunning()) << "the scene starts the customers with the first till";
}

TEST_F(Zones, AFreeZoneFillsInASecondAndDrainsWhenLeftEarly) {
  options.shelfFree = true;
  LoadLoop();
  EXPECT_EQ(shelfZone().PriceText(), "FREE");
  PlayerOnShelfZone();
  StepSeconds(0.5);
  float half = shelfZone().FillAmount();
  // A free zone has no wait before it fills. Half-way through the second out-quad gives about 1 -
  // 0.5 * 0.5 = 0.75, where a linear fill would be at 0.5.
  EXPECT_GT(half, 0.5f) << "out-quad runs ahead";
  EXPECT_LT(half, 1);
  PlayerAway();
  // Draining takes about as long as filling, so 1.1 s is enough to reach empty.
  StepSeconds(1.1);
  EXPECT_NEAR(shelfZone().FillAmount(), 0, 1e-4);
  EXPECT_FALSE(shelfZone().Unlocked());
  PlayerOnShelfZone();
  StepSeconds(1.2);
  EXPECT_TRUE(shelfZone().Unlocked());
  EXPECT_EQ(PlayerPrefs::GetInt(testing::kShelfZoneOwed), 100) << "a free zone's price stays";
}

TEST_F(Zones, ARewardedFreeZoneIsBoughtWhenTheAdvertRewards) {
  options.shelfFree = true;
  options.shelfRewarded = true;
  LoadLoop();
  PlayerOnShelfZone();
  StepSeconds(1.2);
  // A full zone asks for one advert, although the player goes on standing there for another 0.2 s.
  ASSERT_EQ(AdsManager::Instance()->shownRewarded.size(), 1u);
  EXPECT_EQ(AdsManager::Instance()->shownRewarded[0], "Unlock-Shelve-Reward");
  Step(2);
  EXPECT_TRUE(shelfZone().Unlocked());
}

TEST_F(Zones, WithoutAnAdvertARewardedZoneStaysFull) {
  options.shelfFree = true;
  options.shelfRewarded = true;
  LoadLoop();
  AdsManager::Instance()->SetRewardedAvailable(false);
  PlayerOnShelfZone();
  // Twice the filling time: the zone is full for about a second and still neither unlocks nor
  // drains.
  StepSeconds(2);
  EXPECT_FALSE(shelfZone().Unlocked());
  EXPECT_FLOAT_EQ(shelfZone().FillAmount(), 1);
  EXPECT_TRUE(AdsManager::Instance()->shownRewarded.empty());
}

TEST_F(Zones, APaidZoneOfPriceZeroIsBoughtOnTheFirstPaymentFrame) {
  options.shelfPrice = 0;
  LoadLoop();
  PlayerOnShelfZone();
  // The wait still applies, then two frames are enough. With nothing to move, the purchase must
  // not take the full second of a payment.
  StepSeconds(0.5 + 2.0 / 60);
  EXPECT_TRUE(shelfZone().Unlocked());
}

TEST_F(Zones, TheLabelPulsesOnAndOffRelativeToWhereItWas) {
  LoadLoop();
  Transform& label = Obj("Store/Stage0/ShelveZone_Vegetable/Label").transform();
  PlayerOnShelfZone();
  StepSeconds(0.3);
  EXPECT_NEAR(label.localScale().x, 1.1f, 1e-3);
  PlayerAway();
  // The second pulse starts while the label is still somewhat enlarged. Were that scale taken as
  // its new base, repeated visits would make the label grow.
  Step(3);  // killed part-way back down
  PlayerOnShelfZone();
  StepSeconds(0.3);
  PlayerAway();
  StepSeconds(0.3);
  EXPECT_LT(label.localScale().x, 1.1f);
  EXPECT_GT(label.localScale().x, 0.9f);
}

// A locked new-area zone, built on the fly in the test store's stage.
TEST_F(Zones, ALockedNewAreaTakesNoMoneyUntilOpened) {
  PlayerPrefs::SetFloat("Currency", 500);
  LoadLoop();
  // The zone starts locked, with its Lock child as the panel to show. It sits at -9, 0, -5, and
  // its trigger box of 1.5 by 1.5 is where the player is placed below.
  SceneLoader::LoadString(scene(), R"({"objects":[{"name":"Store","children":[{"name":"Stage0","children":[
    {"name":"NewArea","position":[-9,0,-5],"components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1.5,2,1.5]},
      {"type":"NewAreaBuy","wantedMoney":200,"lockArea":true,"triggerType":"NewArea","lockPanel":"Store/Stage0/NewArea/Lock","level":1}],
     "children":[{"name":"Lock"}]}]}]}]})");
  // The loader adds a second "Store" root; the zone's keys still come from the Stage0 above it.
  Step();
  GameObject* zoneObject = nullptr;
  for (auto* z : scene().FindObjectsOfType<NewAreaBuy>()) zoneObject = &z->gameObject();
  ASSERT_TRUE(zoneObject);
  NewAreaBuy& zone = *zoneObject->GetComponent<NewAreaBuy>();
  EXPECT_TRUE(zone.lockPanel->activeSelf());
  PlacePlayer({-9, 0, -5});
  // Long enough to pay the 200 in full were the zone open, so an untouched balance shows that the
  // lock held.
  StepSeconds(2);
  EXPECT_FLOAT_EQ(Balance(), 500);
  zone.OpenLockArea();
  EXPECT_FALSE(zone.lockPanel->activeSelf());
  // Stepping off and on again makes the payment start from a fresh entry, after the lock has been
  // lifted.
  PlayerAway();
  Step(2);
  PlacePlayer({-9, 0, -5});
  StepSeconds(2);
  EXPECT_TRUE(zone.Unlocked());
  EXPECT_FLOAT_EQ(Balance(), 300);
  EXPECT_FALSE(zoneObject->activeSelf()) << "a bought new area hides its zone";
  std::vector<AnalyticsEvent> unlocked = Analytics::SentNamed("NewAreaUnlocked");
  ASSERT_EQ(unlocked.size(), 1u);
  // The stage in the event is the component's level, 1, and not the Stage0 the zone stands in.
  EXPECT_EQ(unlocked[0].fields, (nlohmann::json{{"stage", 1}}));
}

}  // namespace
}  // namespace grocer
