// The shopkeeper's interactions: crate pick-up within capacity, shelf refills and their guards,
// the products' flight, the throttled sound.
#include "player/player_trigger.h"

#include <gtest/gtest.h>

#include "customers/bascet.h"
#include "customers/popularity_control.h"
#include "platform/animator.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "player/bascet_stack.h"
#include "support/case_names.h"
#include "support/store_fixture.h"

namespace grocer {
namespace {

// One row of the refill table: the three arguments of PlayerMayRefill and the answer expected for
// them.
struct RefillCase {
  int emptySlots;
  bool filling, transferring, refills;
};

// How the case shows beside its name in the test list and in a failure.
void PrintTo(const RefillCase& c, std::ostream* os) {
  *os << c.emptySlots << " empty" << (c.filling ? ", filling" : "")
      << (c.transferring ? ", transferring" : "") << (c.refills ? ": refills" : ": waits");
}

// Holds no state of its own; it gives the table a suite name and hands each row to the test
// through GetParam.
class RefillGuard : public ::testing::TestWithParam<RefillCase> {};

// The rows pin both sides of the limit: 0 and 1 empty slots wait, 2 and 6 refill. The last two
// rows keep 6 empty slots and set one flag each, so either flag alone must be enough to refuse.
TEST_P(RefillGuard, NeedsTwoEmptySlotsAndNoRefillRunning) {
  const RefillCase& c = GetParam();
  EXPECT_EQ(PlayerMayRefill(c.emptySlots, c.filling, c.transferring), c.refills);
}

INSTANTIATE_TEST_SUITE_P(Table, RefillGuard,
                         ::testing::Values(RefillCase{0, false, false, false}, RefillCase{1, false, false, false},
                                           RefillCase{2, false, false, true}, RefillCase{6, false, false, true},
                                           RefillCase{6, true, false, false}, RefillCase{6, false, true, false}),
                         [](const ::testing::TestParamInfo<RefillCase>& info) {
                           // gtest wants each generated name unique and free of spaces and
                           // punctuation, so the row is spelled out in words: {6, true, false,
                           // false} becomes 6EmptySlotsWhileFillingWaits.
                           const RefillCase& c = info.param;
                           return std::to_string(c.emptySlots) + "EmptySlots" + (c.filling ? "WhileFilling" : "") +
                                  (c.transferring ? "WhileTransferring" : "") + (c.refills ? "Refills" : "Waits");
                         });

// The counter, volume and pitch live in the test and are handed to every call, so the throttle
// carries its state from one event to the next through them. The expected pitches are 1 plus the
// starting volume of 0.5 plus 0.005 for each sound so far: 1.505, 1.51, 1.515.
TEST(SoundThrottle, EverySecondEventSoundsEachAPitchHigher) {
  int count = 0;
  float volume = 0.5f, pitch = 1;
  std::vector<bool> played;
  std::vector<float> pitches;
  for (int i = 0; i < 6; ++i) {
    played.push_back(ThrottleSound(count, volume, pitch));
    if (played.back()) pitches.push_back(pitch);
  }
  EXPECT_EQ(played, (std::vector<bool>{false, true, false, true, false, true}));
  // Stops the test here on a wrong size, because the next lines index three elements.
  ASSERT_EQ(pitches.size(), 3u);
  EXPECT_FLOAT_EQ(pitches[0], 1.505f);
  EXPECT_FLOAT_EQ(pitches[1], 1.51f);
  EXPECT_FLOAT_EQ(pitches[2], 1.515f);
  volume = 3;
  // With the counter at 1 the very next call is one that sounds, so the limit can be checked in a
  // single call.
  count = 1;
  ASSERT_TRUE(ThrottleSound(count, volume, pitch));
  EXPECT_FLOAT_EQ(pitch, 4) << "the pitch stops climbing at 4";
}

using Interactions = testing::StoreTest;

TEST_F(Interactions, ACrateHopsOntoTheStackAndASecondIsRefusedAtLevelZero) {
  LoadStore({.capacityLevel = 0});
  GameObject& first = DropCrate(0).gameObject();
  GameObject& second = DropCrate(1).gameObject();
  Touch(first);
  EXPECT_TRUE(player().holdingCrate);
  EXPECT_EQ(stack().Count(), 1);
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt(spotKey(0), -1), 0);
  EXPECT_EQ(animator().TriggerCount("withbox"), 1);
  EXPECT_EQ(Haptics::Played().back(), HapticPulse::Soft);
  Touch(second);
  EXPECT_EQ(stack().Count(), 1) << "level 0 carries one crate";
  EXPECT_TRUE(player().holdingCrate);
  EXPECT_FALSE(spot(1).isEmpty);
  // The refused crate must leave no trace in the save either: its spot still reads 1, so a reload
  // would bring it back.
  EXPECT_EQ(PlayerPrefs::GetInt(spotKey(1)), 1);
}

TEST_F(Interactions, CapacityLevelTwoWithTheBoostCarriesSeven) {
  // Eight spots give one crate more than the expected seven, so the last touch has to be refused.
  LoadStore({.spots = 8, .capacityLevel = 2});
  // The boost is a callable that is asked for its answer, so the test replaces it with one that
  // says yes.
  player().capacityBoost = [] { return true; };
  for (int i = 0; i < 8; ++i) Touch(DropCrate(i).gameObject());
  EXPECT_EQ(stack().Count(), 7);
}

// One kind of load shuts out the other. The refused crate has to stay on its spot, which is why
// the spot is checked as well as the stack.
TEST_F(Interactions, CratesAreIgnoredWhileCarryingBaskets) {
  LoadStore();
  GameObject& basket = scene().CreateObject("Basket");
  basket.AddComponent<Bascet>();
  Touch(basket);
  EXPECT_TRUE(player().holdingBascet);
  Touch(DropCrate(0).gameObject());
  EXPECT_FALSE(player().holdingCrate);
  EXPECT_EQ(stack().Count(), 0);
  EXPECT_FALSE(spot(0).isEmpty);
}

TEST_F(Interactions, ABasketLandsOnTheBasketStackAndSaysSo) {
  LoadStore();
  GameObject& basket = scene().CreateObject("Basket");
  int grabbed = 0;
  basket.AddComponent<Bascet>().grapped.Add([&] { ++grabbed; });
  Touch(basket);
  EXPECT_EQ(Obj("Player/BascetAnchor").GetComponent<BascetStack>()->Count(), 1);
  // The basket counts as carried from the touch on, but its event must wait until the hop has
  // ended, which the step of 0.55 s covers.
  EXPECT_EQ(grabbed, 0);
  StepSeconds(0.55);
  EXPECT_EQ(grabbed, 1);
}

TEST_F(Interactions, RefillJumpsProductsOntoEveryEmptySlotAndUsesTheCrateUp) {
  // The saved slots have to be in place before the store loads. Slot 1 is full, so five of the six
  // are empty and five products will fly.
  StockSlots({1});
  LoadStore();
  Touch(DropCrate(0).gameObject());
  StepSeconds(0.6);
  // A Ref turns false once its object is destroyed, which lets the test ask about the crate after
  // the refill has used it up.
  Ref<Crate> crate = stack().TopCrate();
  float popularity = PopularityControl::Instance()->PopularityValue();
  TouchShelf();
  EXPECT_TRUE(shelf().filling);
  EXPECT_TRUE(player().transferring);
  EXPECT_TRUE(crate->opened);
  EXPECT_EQ(crate->fakeCount, 5);
  EXPECT_EQ(shelf().toGettingItemCount(), 6) << "customers may reserve the incoming products at once";
  // The save is written when the refill starts, not when products land, so all six slots already
  // read 1 while the new products are still hidden.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PlayerPrefs::GetInt(slotKey(i)), 1) << i;
  EXPECT_FALSE(slot(0).activeSelf()) << "a slot shows when its product lands";
  int added = 0;
  shelf().itemAdded.Add([&] { ++added; });

  StepSeconds(0.3);  // five products: the refill finishes after 0.25 s
  EXPECT_FALSE(crate) << "the crate is used up";
  EXPECT_EQ(stack().Count(), 0);
  EXPECT_FALSE(player().holdingCrate);
  EXPECT_FALSE(player().transferring);
  EXPECT_FALSE(shelf().filling);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(animator().TriggerCount("withoutbox"), 1);
  EXPECT_FALSE(slot(5).activeSelf()) << "the last product is still in the air";

  StepSeconds(0.5);  // the last lands 0.5 + 0.05 x 4 s after the start
  // By now 0.8 s have passed since the touch, beyond the 0.7 s at which the fifth product lands.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(slot(i).activeSelf()) << i;
  // Each landed product adds 0.3, so five add 1.5; the slot that was full from the start adds
  // nothing.
  EXPECT_NEAR(PopularityControl::Instance()->PopularityValue(), popularity + 5 * 0.3f, 1e-3f);
  int rigid = static_cast<int>(std::count(Haptics::Played().begin(), Haptics::Played().end(), HapticPulse::Rigid));
  EXPECT_EQ(rigid, 5);
  EXPECT_EQ(scene().FindObjectsOfType<Shelves>().size(), 1u);
  int copies = 0;
  // A name that starts with Tomato gives rfind a result of 0, so copies with a suffix are counted
  // too. Only objects at the scene root are looked at.
  for (GameObject* root : scene().roots()) copies += root->name.rfind("Tomato", 0) == 0 ? 1 : 0;
  EXPECT_EQ(copies, 0) << "the flying copies are gone";
  EXPECT_FLOAT_EQ(player().pitch, 1) << "the end of a refill puts the pitch back";
}

TEST_F(Interactions, AShelfMissingOneProductIsNotRefilled) {
  // Five of six slots are full, which leaves one empty, one below the minimum of two.
  StockSlots({0, 1, 2, 3, 4});
  LoadStore();
  Touch(DropCrate(0).gameObject());
  TouchShelf();
  StepSeconds(1);
  EXPECT_FALSE(shelf().filling);
  EXPECT_EQ(stack().Count(), 1) << "the crate is kept";
  EXPECT_FALSE(slot(5).activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(slotKey(5)), 0);
}

TEST_F(Interactions, EnteringAgainDuringARefillDoesNothing) {
  // Two crates are carried so that a wrongly started second refill would show as a count of 0
  // instead of 1.
  LoadStore({.capacityLevel = 1});
  Touch(DropCrate(0).gameObject());
  Touch(DropCrate(1).gameObject());
  StepSeconds(0.6);
  TouchShelf();
  LeaveShelf();
  TouchShelf();
  StepSeconds(0.4);
  EXPECT_EQ(stack().Count(), 1) << "one refill, one crate used";
  EXPECT_TRUE(player().holdingCrate);
}

// The top crate changes while the refill runs, so the refill has to remember the crate it opened.
// Removing whatever lies on top at the end would destroy the new crate and keep the opened one.
TEST_F(Interactions, ACratePickedUpDuringARefillIsKeptAndTheOpenedOneUsedUp) {
  LoadStore({.capacityLevel = 1});
  Touch(DropCrate(0).gameObject());
  StepSeconds(0.6);
  Ref<Crate> opened = stack().TopCrate();
  TouchShelf();
  ASSERT_TRUE(opened->opened);
  // Still filling, the shopkeeper takes another crate; it is on its hop onto the stack.
  Ref<Crate> picked(&DropCrate(1));
  Touch(picked->gameObject());
  ASSERT_EQ(stack().Count(), 2);
  // Six products at 0.05 s each end the refill after about 0.3 s, so it is over here.
  StepSeconds(0.4);
  EXPECT_FALSE(opened) << "the crate that was opened is used up";
  ASSERT_TRUE(picked) << "the crate still hopping onto the stack is kept";
  EXPECT_FALSE(picked->opened);
  EXPECT_EQ(stack().Count(), 1);
  EXPECT_EQ(stack().TopCrate(), picked.Get());
  EXPECT_TRUE(player().holdingCrate);
}

// Each touch adds 0.1 to the marker's scale and each exit takes 0.1 off. Two touches give 1.0,
// 1.1, 1.2 and two exits lead back to 1.0. Were the running pulse cut short instead of completed,
// the next one would start from a scale in between and the sum would drift.
TEST_F(Interactions, TheFloorMarkerPulsesUpAndBack) {
  LoadStore();
  Transform& marker = Obj("Store/Stage0/ShelveZone_Vegetable/Marker").transform();
  TouchShelf();
  StepSeconds(0.1);
  TouchShelf();  // the running pulse is completed first
  StepSeconds(0.3);
  EXPECT_NEAR(marker.localScale().x, 1.2f, 1e-4f);
  LeaveShelf();
  LeaveShelf();
  StepSeconds(0.3);
  EXPECT_NEAR(marker.localScale().x, 1.0f, 1e-4f);
}

TEST_F(Interactions, ProductSoundsSoundOnEverySecondLanding) {
  LoadStore();
  Touch(DropCrate(0).gameObject());
  // The count is taken after the pick-up, so only sounds from the landings enter the difference.
  int before = player().soundsPlayed;  // the pick-up sound
  TouchShelf();
  StepSeconds(1);
  EXPECT_EQ(player().soundsPlayed - before, 3) << "six products, three sounds";
  EXPECT_EQ(player().lastClip, "pop");
}

}  // namespace
}  // namespace grocer

namespace grocer {
namespace {

using StoreWalk = testing::StoreTest;

// Plays the same interactions by walking instead of calling Touch, so movement and collision have
// to trigger them.
TEST_F(StoreWalk, IntoACrateAndOnToTheShelf) {
  LoadStore();
  DropCrate(0);  // at (0, 0, -5)
  Input::SetStickOverride({0, -1});
  // The step limit ends the walk if the crate is never reached; the check after the loop then
  // reports it.
  for (int i = 0; i < 120 && stack().Count() == 0; ++i) Step();
  EXPECT_EQ(stack().Count(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(spotKey(0), -1), 0);
  Input::SetStickOverride({0, 1});
  for (int i = 0; i < 300 && !shelf().filling; ++i) Step();
  ASSERT_TRUE(shelf().filling);
  // Releasing the stick leaves the shopkeeper standing at the shelf, which the marker check at the
  // end relies on.
  Input::ClearStickOverride();
  StepSeconds(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PlayerPrefs::GetInt(slotKey(i)), 1) << i;
  EXPECT_EQ(stack().Count(), 0);
  EXPECT_EQ(Obj("Store/Stage0/ShelveZone_Vegetable/Marker").transform().localScale().x, 1.1f)
      << "still at the shelf: the marker stays grown";
}

// A shopkeeper who arrives with a crate while the shelf is still full, and waits there, stocks it
// as soon as customers have taken two products: no need to step out and back in.
TEST_F(StoreWalk, WaitingAtAFullShelfWithACrateStocksItOnceTwoProductsAreGone) {
  StockSlots({0, 1, 2, 3, 4, 5});
  LoadStore();
  DropCrate(0);  // at (0, 0, -5)
  Input::SetStickOverride({0, -1});
  for (int i = 0; i < 120 && stack().Count() == 0; ++i) Step();
  Input::ClearStickOverride();
  ASSERT_EQ(stack().Count(), 1);
  Obj("Player").transform().SetPosition(
      Obj("Store/Stage0/ShelveZone_Vegetable/Shelf/RefillZone").transform().position());
  StepSeconds(1);
  ASSERT_EQ(stack().Count(), 1) << "a full shelf takes nothing";
  ASSERT_TRUE(shelf().GetItem());
  StepSeconds(0.5);
  EXPECT_EQ(stack().Count(), 1) << "one empty slot is not worth a crate";
  ASSERT_TRUE(shelf().GetItem());
  StepSeconds(1);
  EXPECT_EQ(stack().Count(), 0) << "the crate went onto the shelf";
  EXPECT_EQ(shelf().AvaibleCount(), 6);
  EXPECT_FALSE(player().holdingCrate);
}

}  // namespace
}  // namespace grocer
