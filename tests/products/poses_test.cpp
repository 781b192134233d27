// Crate spots and crates: saved spots, restored crates, opening flaps.
#include "products/poses.h"

#include <gtest/gtest.h>

#include "support/store_fixture.h"

namespace grocer {
namespace {

using CrateSpots = testing::StoreTest;

// Covers the three states of a spot's key: absent for spot 0, a stored 0 for spot 1 and a stored 1
// for spot 2. The first two both mean empty. Keys are written before loading because the spots
// read them then.
TEST_F(CrateSpots, SavedCratesComeBackAtSpotSize) {
  PlayerPrefs::SetInt(spotKey(1), 0);
  PlayerPrefs::SetInt(spotKey(2), 1);
  LoadStore();
  EXPECT_TRUE(spot(0).isEmpty);
  EXPECT_EQ(spot(0).shelveType, ShelveType::Disable);
  EXPECT_TRUE(spot(1).isEmpty);
  EXPECT_EQ(spot(1).currentCreat.Get(), nullptr);
  ASSERT_FALSE(spot(2).isEmpty);
  ASSERT_TRUE(spot(2).currentCreat);
  Transform& crate = spot(2).currentCreat->transform();
  EXPECT_EQ(crate.parent(), &spot(2).transform());
  EXPECT_EQ(crate.localScale(), glm::vec3(0.5f, 0.25f, 0.5f));
  EXPECT_EQ(crate.position(), spot(2).transform().position());
  EXPECT_EQ(spot(2).shelveType, ShelveType::Vegetable);
}

// A value outside the expected range is logged under the key's name, yet the player keeps the
// crate.
TEST_F(CrateSpots, ADamagedSpotValueIsReportedAndStillACrate) {
  PlayerPrefs::SetInt(spotKey(3), 57);
  LoadStore();
  EXPECT_TRUE(Log::Contains("Pos3TypeIndex"));
  EXPECT_FALSE(spot(3).isEmpty);
  EXPECT_EQ(spot(3).shelveType, ShelveType::Vegetable);
}

TEST_F(CrateSpots, OpeningSwingsEveryFlapAfterItsOwnDelayAndTheCrateBreathes) {
  LoadStore();
  Crate& crate = DropCrate(0);
  stack().GetObject(&crate);
  // The hop has to end first, so that the crate has its carried height of 0.5 before it opens.
  StepSeconds(0.6);
  crate.OpenCrate();
  Transform& left = *crate.transform().Find("FlapL");
  Transform& right = *crate.transform().Find("FlapR");
  StepSeconds(0.05);
  EXPECT_NE(left.localRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(right.localRotation(), glm::quat(1, 0, 0, 0)) << "the right flap waits 0.1 s";
  // Both start beyond the values expected, so the first step replaces them.
  float lowest = 1, highest = 0;
  for (int i = 0; i < 40; ++i) {
    Step();
    lowest = std::min(lowest, crate.transform().localScale().y);
    highest = std::max(highest, crate.transform().localScale().y);
  }
  auto turnedTo = [](const Transform& t, float zDegrees) {
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped; a value near 1 means the same orientation.
    return std::abs(glm::dot(t.localRotation(), glm::quat(glm::radians(glm::vec3(0, 0, zDegrees))))) > 0.9999f;
  };
  EXPECT_TRUE(turnedTo(left, -120));
  EXPECT_TRUE(turnedTo(right, 120));
  // The height dips from 0.5 to 0.25 and comes back, hence a lowest and a highest value instead of
  // a final one.
  EXPECT_NEAR(lowest, 0.25f, 0.02f) << "the carried half height gives up a quarter";
  EXPECT_NEAR(highest, 0.5f, 0.02f);
}

}  // namespace
}  // namespace grocer
