// Money piles: notes flying onto the slots, the saved count, and the player banking them one
// per interval, each worth 4 times the profit multiplier plus the popularity bonus.
#include "checkout/money_area.h"

#include <gtest/gtest.h>

#include "checkout/money_object.h"
#include "support/loop_fixture.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {
namespace {

class Pile : public testing::LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    BuyEverything();
  }
  void Drop(int notes) {
    pile().SpawnObject(till().transform(), notes);
    StepSeconds(0.05 * notes + 0.6);
  }
};

TEST_F(Pile, APaymentBiggerThanTheFreeSlotsFillsThemAndLosesTheRest) {
  options.pileSlots = 5;
  LoadLoop();
  Drop(2);
  EXPECT_EQ(pile().FilledCount(), 2);
  Drop(5);
  EXPECT_EQ(pile().FilledCount(), 5);
  EXPECT_EQ(PlayerPrefs::GetInt(testing::kPileKey), 5);
  for (MoneyObject* slot : pile().Slots()) {
    ASSERT_EQ(slot->transform().childCount(), 1);
    EXPECT_NEAR(slot->transform().GetChild(0)->localPosition().y, 0, 1e-4) << "landed in its slot";
  }
}

TEST_F(Pile, ARestartShowsTheSavedNotesInTheLowestSlots) {
  LoadLoop();
  Drop(3);
  Restart();
  EXPECT_EQ(pile().FilledCount(), 3);
  std::vector<MoneyObject*> slots = pile().Slots();
  for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i]->HasNote(), i < 3) << i;
}

TEST_F(Pile, ThePlayerBanksOneNoteAtATimeAtFourEach) {
  options.pileTimer = 0.1f;
  LoadLoop();
  Drop(10);
  PlayerOnPile();
  StepSeconds(0.55);
  int left = pile().FilledCount();
  EXPECT_GE(left, 10 - 6) << "no faster than one per 0.1 s";
  EXPECT_LE(left, 10 - 4);
  StepSeconds(1.5);
  EXPECT_EQ(pile().FilledCount(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(testing::kPileKey), 0);
  EXPECT_FLOAT_EQ(Balance(), 40);
}

TEST_F(Pile, EachNoteTakesTheProfitMultiplierAndOnceOpenThePopularityBonus) {
  LoadLoop();
  UpgradeManager::Instance()->GetUpgrade<PlayerProfitUpgrade>()->FreeUpgrade();  // x1.5
  PopularityControl::Instance()->OpenPopularity();
  PopularityControl::Instance()->SetPopularityValue(100);  // +3 a credit
  Drop(4);
  PlayerOnPile();
  StepSeconds(1.5);
  EXPECT_FLOAT_EQ(Balance(), 4 * (4 * 1.5f + 3));
}

TEST_F(Pile, EverySecondNoteClinksHigher) {
  LoadLoop();
  Drop(6);
  EXPECT_EQ(pile().clinks, 3);
  EXPECT_FLOAT_EQ(pile().pitch, 1) << "a finished payment sets the pitch back";
  EXPECT_NEAR(pile().soundVolume, 1.015f, 1e-5);
}

TEST_F(Pile, TwoPilesOfOneNameInTwoStagesKeepTheirOwnCounts) {
  LoadLoop();
  SceneLoader::LoadString(scene(), R"({"objects":[{"name":"Stage1","components":[{"type":"StoreStage"}],"children":[
      {"name":"MoneyArea","components":[{"type":"MoneyArea","money":"PileNote","moneysParent":"Stage1/MoneyArea/Slots"}],
       "children":[{"name":"Slots","children":[{"name":"S0","components":[{"type":"MoneyObject"}]},
                                               {"name":"S1","components":[{"type":"MoneyObject"}]}]}]}]}]})");
  Step();
  MoneyArea& other = *Obj("Stage1/MoneyArea").GetComponent<MoneyArea>();
  Drop(3);
  other.SpawnObject(other.transform(), 1);
  StepSeconds(0.7);
  EXPECT_EQ(PlayerPrefs::GetInt("MoneyAreaStage0MoneyArea"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("MoneyAreaStage1MoneyArea"), 1);
}

}  // namespace
}  // namespace grocer
