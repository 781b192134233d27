// The trash bin: hidden until unlocked; a player standing at it with crates loses the top crate
// every deleteTime seconds, the last one closing the lid and freeing the hands.
#include "products/trash_bin.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "support/store_fixture.h"

namespace grocer::testing {
namespace {

// Adds a bin to the common store scene. A throw is watched through the player's stack count and
// the crate's parent, so the tests rest on elapsed time and not on the bin's inner state.
class TrashBinTest : public StoreTest {
 protected:
  // A test that wants the bin unlocked has to set the \"Trash\" key before this call, since the
  // bin takes its state from the save while loading.
  void LoadWithBin() {
    StoreSceneOptions o;
    o.capacityLevel = 3;
    o.stage0Extra = R"(,{"name":"TrashBin","position":[8,0,0],
        "components":[{"type":"BoxCollider","isTrigger":true,"size":[1.5,2,1.5],"center":[0,1,0]},
          {"type":"TrashBin","deleteTime":0.5,"trashCover":"Store/Stage0/TrashBin/Bin/Lid","trashCoverRot":[-100,0,0],
           "uiArea":"Store/Stage0/TrashBin/Marker","mainTrash":"Store/Stage0/TrashBin/Bin"}],
        "children":[{"name":"Bin","children":[{"name":"Lid","position":[0,1,0]}]},{"name":"Marker"}]})";
    LoadStore(o);
  }
  TrashBin& bin() { return *Obj("Store/Stage0/TrashBin").GetComponent<TrashBin>(); }
  // Touches the crates one by one, then waits until they have landed, so that later waits measure
  // the bin's interval and not the tail of the pick-up.
  void Carry(int crates) {
    for (int i = 0; i < crates; ++i) Touch(DropCrate(i).gameObject());
    StepSeconds(0.6);  // the hops onto the stack
  }
  void StandAtBin() { Obj("Player").transform().SetPosition({8, 0, 0}); }
  void StepAway() { Obj("Player").transform().SetPosition({-8, 0, 0}); }
};

TEST_F(TrashBinTest, StaysHiddenAndIdleUntilUnlocked) {
  LoadWithBin();
  EXPECT_FALSE(Obj("Store/Stage0/TrashBin/Bin").activeSelf());
  Carry(1);
  StandAtBin();
  // Two seconds are four times deleteTime, so a locked bin that still took crates would have
  // emptied the stack.
  StepSeconds(2);
  EXPECT_EQ(stack().Count(), 1);
  bin().UnlockTrash();
  EXPECT_EQ(PlayerPrefs::GetInt("Trash"), 1);
  EXPECT_TRUE(Obj("Store/Stage0/TrashBin/Bin").activeSelf());
}

TEST_F(TrashBinTest, ThreeCratesGoOneEveryIntervalAndTheLastFreesTheHands) {
  PlayerPrefs::SetInt("Trash", 1);
  LoadWithBin();
  ASSERT_TRUE(Obj("Store/Stage0/TrashBin/Bin").activeSelf());
  Carry(3);
  ASSERT_EQ(stack().Count(), 3);
  // Kept before the player reaches the bin, because TopCrate names another crate after the first
  // throw.
  Crate* top = stack().TopCrate();
  StandAtBin();
  // With an interval of 0.5 the throws are due at 0.5, 1.0 and 1.5 seconds. The checks come at
  // 0.55, 1.05 and 1.55, just after each.
  StepSeconds(0.55);
  EXPECT_EQ(stack().Count(), 2);
  EXPECT_EQ(top->transform().parent(), &Obj("Store/Stage0/TrashBin").transform()) << "thrown into the bin";
  StepSeconds(0.5);
  EXPECT_EQ(stack().Count(), 1);
  EXPECT_TRUE(player().holdingCrate);
  StepSeconds(0.5);
  EXPECT_EQ(stack().Count(), 0);
  StepSeconds(0.3);  // the lid opens first
  EXPECT_FALSE(player().holdingCrate);
  EXPECT_GE(animator().TriggerCount("withoutbox"), 1);
  StepSeconds(1.5);
  // A length near 0 means that all three angles are back at the closed pose; the open lid is
  // turned by -100 degrees about x.
  EXPECT_NEAR(glm::length(glm::eulerAngles(Obj("Store/Stage0/TrashBin/Bin/Lid").transform().localRotation())), 0, 1e-3)
      << "the lid closes after the last crate";
  EXPECT_TRUE(top) << "thrown crates are kept, shrunk, inside the bin";
  EXPECT_LT(top->transform().localScale().x, 1);
}

TEST_F(TrashBinTest, LeavingAfterTheFirstThrowKeepsTheOtherCrates) {
  PlayerPrefs::SetInt("Trash", 1);
  LoadWithBin();
  Carry(3);
  StandAtBin();
  StepSeconds(0.55);
  ASSERT_EQ(stack().Count(), 2);
  StepAway();
  // Four more intervals pass away from the bin, so a throwing loop that outlived the player's
  // visit would show here.
  StepSeconds(2);
  EXPECT_EQ(stack().Count(), 2);
  EXPECT_TRUE(player().holdingCrate);
}

TEST_F(TrashBinTest, EnteringWithNoCratesDoesNothing) {
  PlayerPrefs::SetInt("Trash", 1);
  LoadWithBin();
  StandAtBin();
  StepSeconds(1);
  // With empty hands the visit must not even be noted, so no throwing starts for a player with
  // nothing to throw.
  EXPECT_FALSE(bin().playerTrigger);
}

}  // namespace
}  // namespace grocer::testing
