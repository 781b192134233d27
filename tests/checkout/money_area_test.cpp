// Money piles: notes flying onto the slots, the saved count, and the player banking them one
// per interval, each worth 4 times the profit multiplier plus the popularity bonus.
#include "checkout/money_area.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "checkout/money_object.h"
#include "platform/sqlite_prefs_store.h"
#include "support/app_runner.h"
#include "support/loop_fixture.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {
namespace {

class Pile : public testing::LoopTest {
 protected:
  // The loop itself is not loaded here. Each test calls LoadLoop after setting its own options,
  // such as the slot count, because the scene is built from them.
  void SetUp() override {
    LoopTest::SetUp();
    BuyEverything();
  }
  // The wait grows with the payment because notes leave one after another: 10 notes run for 0.05 *
  // 10 + 0.6 = 1.1 s, so the last one has landed before the test looks.
  void Drop(int notes) {
    pile().SpawnObject(till().transform(), notes);
    StepSeconds(0.05 * notes + 0.6);
  }
};

// Two notes and then five make seven for five slots. The last two are dropped for good, and the
// saved count stops at 5 with the pile.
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

// Only a count is saved, not which slots were filled, so a restart fills from index 0: three notes
// give slots 0, 1 and 2.
TEST_F(Pile, ARestartShowsTheSavedNotesInTheLowestSlots) {
  LoadLoop();
  Drop(3);
  Restart();
  EXPECT_EQ(pile().FilledCount(), 3);
  std::vector<MoneyObject*> slots = pile().Slots();
  for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i]->HasNote(), i < 3) << i;
}

// A sale's notes drop one after another; the save keeps the whole payment from the sale's frame,
// so a quit before the last note lands loses none of them (and a full pile keeps only its slots).
TEST_F(Pile, ARestartMidPaymentShowsTheWholePayment) {
  // The kept count is the smaller of the slots and before + paid: 3 + 4 on 5 slots keeps 5, while
  // 3 + 5 on 10 keeps 8.
  struct Case {
    int slots, before, paid, kept;
  };
  for (Case c : {Case{10, 0, 4, 4}, Case{10, 3, 5, 8}, Case{5, 3, 4, 5}}) {
    SCOPED_TRACE(std::to_string(c.paid) + " paid onto " + std::to_string(c.before) + " of " + std::to_string(c.slots));
    // The engine goes first and then the preferences, so the count saved by the previous case
    // can't fill this one's pile.
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
    BuyEverything();
    options.pileSlots = c.slots;
    LoadLoop();
    if (c.before > 0) Drop(c.before);
    pile().SpawnObject(till().transform(), c.paid);
    Step(1);
    // If the notes had all landed by now, the restart below would prove nothing about a payment
    // cut short.
    ASSERT_LT(pile().FilledCount(), c.kept) << "still dropping";
    EXPECT_EQ(PlayerPrefs::GetInt(testing::kPileKey), c.kept);
    Restart();
    EXPECT_EQ(pile().FilledCount(), c.kept);
  }
}

// At one note per 0.1 s, 0.55 s takes about five. The bounds allow four to six, since the first
// take may fall on either side of a frame. All ten at 4 each make 40.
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

// Money units a save holds: the balance and the notes on the pile.
float SavedMoney(const std::map<std::string, PrefValue, std::less<>>& values) {
  // The balance is stored as a float and the pile as an int, so the stored type decides which
  // member is read. A missing key counts as no money.
  auto value = [&](const char* key) -> float {
    auto it = values.find(key);
    if (it == values.end()) return 0;
    return it->second.type == PrefValue::Type::Float ? it->second.f : static_cast<float>(it->second.i);
  };
  return value("Currency") + value(testing::kPileKey) * MoneyArea::kNoteValue;
}

// Each pass stops the game one frame later in the flight of a single note. The note has to count
// either as balance or as part of the pile at each stop, so the total stays at three notes.
TEST_F(Pile, AQuitAtAnyFrameOfANotesFlightLosesNoMoney) {
  testing::TempDir saves("pile-flight");
  options.pileTimer = 1;  // one note in flight at a time
  constexpr float kBanked = 3 * MoneyArea::kNoteValue;
  // The flight in frames at 60 a second, plus two, so the last passes stop after the note has
  // arrived.
  const int flightFrames = static_cast<int>(MoneyArea::kTakeSeconds * 60) + 2;
  for (int frame = 0; frame <= flightFrames; ++frame) {
    const std::filesystem::path dir = saves.path() / std::to_string(frame);
    PrefsOpenResult game = SqlitePrefsStore::Open(dir);
    // The preferences get a bare pointer while the store stays owned by this pass, so it has to
    // outlive their use of it. The values are moved and are gone from the opened result.
    PlayerPrefs::Attach(game.store.get(), std::move(game.values));
    Engine::Instance().Reset();
    BuyEverything();
    LoadLoop();
    Drop(3);
    PlayerOnPile();
    // Frames are counted from the moment the first note has left the pile, not from the player's
    // arrival.
    ASSERT_TRUE(StepUntil([&] { return pile().FilledCount() == 2; }, 2)) << "the player takes a note";
    Step(frame);
    // Pending writes have to reach the folder before it is opened a second time below.
    game.store->Flush();
    // Killed here: what the save folder holds is what the frames so far committed.
    PrefsOpenResult killed = SqlitePrefsStore::Open(dir);
    EXPECT_FLOAT_EQ(SavedMoney(killed.values), kBanked) << "frame " << frame << " of the flight";
    killed.store.reset();
    // And the game reopened from it shows the same money.
    Engine::Instance().Reset();
    // With no store attached, the reopened game runs on the killed values alone and writes nothing
    // back to the folder.
    PlayerPrefs::Attach(nullptr, std::move(killed.values));
    LoadLoop();
    EXPECT_FLOAT_EQ(Balance() + static_cast<float>(pile().FilledCount() * MoneyArea::kNoteValue), kBanked)
        << "frame " << frame << " of the flight, reopened";
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
  }
}

// A count of 99 on five slots shows 5 and -4 shows 0, both reported under the pile's key. A count
// that fits is taken silently.
TEST_F(Pile, ASavedCountOutsideThePileIsClampedWithOneLine) {
  struct Case {
    int saved, shown;
    bool reported;
  };
  options.pileSlots = 5;
  for (Case c : {Case{3, 3, false}, Case{-4, 0, true}, Case{99, 5, true}}) {
    Engine::Instance().Reset();
    PlayerPrefs::Detach();
    // Without clearing, a report from an earlier case would count for this one.
    Log::Clear();
    BuyEverything();
    PlayerPrefs::SetInt(testing::kPileKey, c.saved);
    LoadLoop();
    EXPECT_EQ(pile().FilledCount(), c.shown) << c.saved;
    EXPECT_EQ(Log::Contains(testing::kPileKey), c.reported) << c.saved;
  }
}

// Each note brings 4 * 1.5 + 3 = 9, so four bring 36. The bonus is added per note and is not
// multiplied.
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

// Six notes give three clinks, and 1.015 is 1 plus 0.005 for each of them.
TEST_F(Pile, EverySecondNoteClinksHigher) {
  LoadLoop();
  Drop(6);
  EXPECT_EQ(pile().clinks, 3);
  EXPECT_FLOAT_EQ(pile().pitch, 1) << "a finished payment sets the pitch back";
  EXPECT_NEAR(pile().soundVolume, 1.015f, 1e-5);
}

// Both objects are called MoneyArea, so the save key has to carry the stage as well. Without it
// the two counts, 3 and 1, would overwrite each other.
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
