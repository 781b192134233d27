// The crate pile on a carrier: where crates land, what taking one does to its spot, using up.
#include "player/stack_objects.h"

#include <gtest/gtest.h>

#include "support/store_fixture.h"

namespace grocer {
namespace {

using CarryStack = testing::StoreTest;

// Heights follow the index: crates 0, 1 and 2 rest at 0, 0.2 and 0.4 in the stack's own space. The
// wait of 0.6 s lets the hops finish, since positions and scales are only final after landing.
TEST_F(CarryStack, ThreeCratesSitFifthOfAUnitApartAtCarriedSize) {
  LoadStore();
  for (int i = 0; i < 3; ++i) stack().GetObject(&DropCrate(i));
  StepSeconds(0.6);
  ASSERT_EQ(stack().Count(), 3);
  for (int i = 0; i < 3; ++i) {
    Transform& t = stack().creats[static_cast<size_t>(i)]->transform();
    EXPECT_EQ(t.parent(), &stack().transform());
    EXPECT_NEAR(t.localPosition().y, 0.2f * static_cast<float>(i), 1e-4f);
    EXPECT_NEAR(t.localPosition().x, 0, 1e-4f);
    EXPECT_NEAR(t.localScale().y, 0.5f, 1e-4f);
    EXPECT_NEAR(t.localScale().x, 1, 1e-4f);
  }
  // The last entry of the list is the top crate.
  EXPECT_EQ(stack().TopCrate(), stack().creats[2].Get());
}

// No time is stepped between taking the crate and the checks, so spot, save and list must all
// change in the call itself and not on landing.
TEST_F(CarryStack, TakingACrateEmptiesItsSpotAndItsKeyAtOnce) {
  LoadStore();
  Crate& crate = DropCrate(4);
  ASSERT_EQ(PlayerPrefs::GetInt(spotKey(4)), 1);
  stack().GetObject(&crate);
  EXPECT_TRUE(spot(4).isEmpty);
  EXPECT_EQ(spot(4).shelveType, ShelveType::Disable);
  EXPECT_EQ(PlayerPrefs::GetInt(spotKey(4), -1), 0);
  EXPECT_EQ(stack().Count(), 1) << "the list changes while the crate is still in the air";
}

TEST_F(CarryStack, ACrateOffItsSpotIsNotTaken) {
  LoadStore();
  Crate& crate = DropCrate(0);
  stack().GetObject(&crate);
  // Clearing the log makes sure the message found below comes from the second attempt.
  Log::Clear();
  stack().GetObject(&crate);  // now on the stack, not on a spot
  EXPECT_TRUE(Log::Contains("Posess"));
  // A null crate is reported and leaves the stack as it was.
  stack().GetObject(nullptr);
  EXPECT_TRUE(Log::Contains("One of the references is null!"));
  EXPECT_EQ(stack().Count(), 1);
}

TEST_F(CarryStack, UsingUpTheOnlyCrateDestroysItOnce) {
  LoadStore();
  stack().GetObject(&DropCrate(0));
  Ref<Crate> crate = stack().TopCrate();
  stack().RemoveTopCreate();
  stack().KillCrate();
  EXPECT_EQ(stack().Count(), 0);
  EXPECT_EQ(stack().TopCrate(), nullptr);
  // The crate is checked after a step, which gives the destruction a frame to take effect.
  Step();
  EXPECT_FALSE(crate);
  stack().KillCrate();  // nothing left to destroy
  stack().RemoveTopCreate();
  Step();
  EXPECT_EQ(stack().Count(), 0);
}

}  // namespace
}  // namespace grocer
