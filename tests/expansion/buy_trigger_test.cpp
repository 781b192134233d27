// Purchase zones: the label, the saved amount owed, paying in by standing on a zone, free and
// rewarded-free zones, and what each kind shows once bought, also after a restart.
#include "expansion/buy_trigger.h"

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "core/economy_manager.h"
#include "customers/customer_produck_control.h"
#include "expansion/new_area_buy.h"
#include "support/case_names.h"
#include "support/loop_fixture.h"

namespace grocer {
namespace {

TEST(ZoneLabel, ShowsTheCompactAmountOwedAndTheShareAlreadyPaid) {
  struct Case {
    bool free;
    int remaining, wanted;
    const char* text;
    float fill;
  };
  for (Case c : {Case{false, 100, 100, "$100", 0}, Case{false, 1500, 2500, "$1.5K", 0.4f},
                 Case{false, 0, 300, "$0", 1}, Case{true, 250, 250, "FREE", 0}, Case{false, 0, 0, "$0", 0},
                 Case{false, 900, 600, "$900", 0}}) {
    EXPECT_EQ(ZonePriceText(c.free, c.remaining), c.text);
    EXPECT_FLOAT_EQ(ZoneFillAmount(c.remaining, c.wanted), c.fill) << c.remaining << "/" << c.wanted;
  }
}

class Zones : public testing::LoopTest {};

TEST_F(Zones, ANewZoneStartsAtItsFullPriceAndSavesIt) {
  LoadLoop();
  EXPECT_EQ(PlayerPrefs::GetInt(testing::kShelfZoneOwed, -1), 100);
  EXPECT_EQ(shelfZone().PriceText(), "$100");
  EXPECT_FLOAT_EQ(shelfZone().FillAmount(), 0);
  EXPECT_EQ(shelfZone().Caption(), "Vegetables");
  EXPECT_FALSE(shelfZone().Unlocked());
  EXPECT_FALSE(shelf().gameObject().activeSelf()) << "the shelf waits for its zone";
  EXPECT_TRUE(Obj("Store/Stage0/ShelveZone_Vegetable/BuyMark").activeSelf());
  EXPECT_FALSE(till().gameObject().activeSelf()) << "so does the checkout";
}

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
  PlayerPrefs::SetInt(testing::kShelfZoneOwed, c.owed);
  PlayerPrefs::SetFloat("Currency", c.balance);
  LoadLoop();
  PlayerOnShelfZone();
  StepSeconds(c.standSeconds);
  PlayerAway();
  StepSeconds(1.5);
  EXPECT_NEAR(Balance(), c.balanceAfter, c.tolerance) << c.what;
  EXPECT_NEAR(PlayerPrefs::GetInt(testing::kShelfZoneOwed), c.owedAfter, c.tolerance) << c.what;
  EXPECT_EQ(shelfZone().Unlocked(), c.bought) << c.what;
  // What left the balance is what the zone received.
  EXPECT_NEAR(c.balance - Balance(), c.owed - PlayerPrefs::GetInt(testing::kShelfZoneOwed), 1.0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PayIn,
    ::testing::Values(PayCase{"75 on a zone owing 100", 75, 100, 2.0, 0, 25, false},
                      PayCase{"stepping off half-way through the second", 75, 100, 0.5 + 0.5, 38, 62, false, 3},
                      PayCase{"30 on a zone owing 100", 30, 100, 2.0, 0, 70, false},
                      PayCase{"500 on a zone owing 100", 500, 100, 2.0, 400, 0, true},
                      PayCase{"leaving before the wait moves nothing", 500, 100, 0.3, 500, 100, false},
                      PayCase{"no money: the second runs and moves nothing", 0, 100, 2.0, 0, 100, false}), grocer::testing::NameFromWhat());

TEST_F(Zones, MoneyEarnedDuringAPaymentIsKept) {
  PlayerPrefs::SetInt(testing::kShelfZoneOwed, 100);
  PlayerPrefs::SetFloat("Currency", 75);
  LoadLoop();
  PlayerOnShelfZone();
  StepSeconds(0.8);  // the wait is over and the payment is under way
  EconomyManager::Instance()->AddCurrency(10);
  StepSeconds(1.5);
  PlayerAway();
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
  Step(2);
  Restart();
  EXPECT_EQ(shelfZone().PriceText(), "$70");
  EXPECT_FLOAT_EQ(shelfZone().FillAmount(), 0.3f);
  economy().SetCurrency(100);
  PlayerOnShelfZone();
  StepSeconds(2);
  EXPECT_TRUE(shelfZone().Unlocked());
  EXPECT_FLOAT_EQ(Balance(), 30);
}

TEST_F(Zones, NotesFlyFromThePoolIntoTheZoneWhileMoneyLasts) {
  PlayerPrefs::SetFloat("Currency", 1000);
  options.shelfPrice = 900;
  LoadLoop();
  PlayerOnShelfZone();
  StepSeconds(1.6);
  EXPECT_GE(player().notesSent, 10) << "one every 0.075 s for the second";
  EXPECT_LE(player().notesSent, 15);
}

TEST_F(Zones, BuyingAShelfZoneShowsTheShelfFullAndSellsItsType) {
  PlayerPrefs::SetFloat("Currency", 100);
  LoadLoop();
  int heard = 0;
  shelfZone().onBuy.AddListener([&] { ++heard; });
  PlayerOnShelfZone();
  StepSeconds(2);
  ASSERT_TRUE(shelfZone().Unlocked());
  EXPECT_EQ(heard, 1);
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
  EXPECT_FLOAT_EQ(Balance(), 50);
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
  EXPECT_GT(half, 0.5f) << "out-quad runs ahead";
  EXPECT_LT(half, 1);
  PlayerAway();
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
  StepSeconds(2);
  EXPECT_FALSE(shelfZone().Unlocked());
  EXPECT_FLOAT_EQ(shelfZone().FillAmount(), 1);
  EXPECT_TRUE(AdsManager::Instance()->shownRewarded.empty());
}

TEST_F(Zones, APaidZoneOfPriceZeroIsBoughtOnTheFirstPaymentFrame) {
  options.shelfPrice = 0;
  LoadLoop();
  PlayerOnShelfZone();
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
  StepSeconds(2);
  EXPECT_FLOAT_EQ(Balance(), 500);
  zone.OpenLockArea();
  EXPECT_FALSE(zone.lockPanel->activeSelf());
  PlayerAway();
  Step(2);
  PlacePlayer({-9, 0, -5});
  StepSeconds(2);
  EXPECT_TRUE(zone.Unlocked());
  EXPECT_FLOAT_EQ(Balance(), 300);
  EXPECT_FALSE(zoneObject->activeSelf()) << "a bought new area hides its zone";
}

}  // namespace
}  // namespace grocer
