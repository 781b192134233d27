// Timed pickups: the boost offer's choice, the two cycles never sharing a point, an offer that
// times out while open staying until it closes, and stopping on an offer to take it.
#include "products/takable_object_manager.h"

#include <gtest/gtest.h>

#include "ads/reward_obj.h"
#include "ads/reward_offer.h"
#include "core/economy_manager.h"
#include "platform/input.h"
#include "platform/random.h"
#include "products/boost_offer_choice.h"
#include "products/takable_point.h"
#include "support/engine_fixture.h"

namespace grocer::testing {
namespace {

struct TakeChoiceCase {
  const char* name;
  bool skateRunning, capacityRunning, lastSkate, lastCapacity;
  float coin;
  BoostOffer offer;
};
void PrintTo(const TakeChoiceCase& c, std::ostream* os) { *os << c.name; }

class BoostOfferChoiceTest : public ::testing::TestWithParam<TakeChoiceCase> {};

TEST_P(BoostOfferChoiceTest, RunningBoostsAndThePreviousOfferDecide) {
  const TakeChoiceCase& c = GetParam();
  EXPECT_EQ(ChooseBoostOffer(c.skateRunning, c.capacityRunning, c.lastSkate, c.lastCapacity, c.coin), c.offer);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, BoostOfferChoiceTest,
    ::testing::Values(
        TakeChoiceCase{"BothRunningNoOffer", true, true, false, true, 0.2f, BoostOffer::None},
        TakeChoiceCase{"NoneRunningLowCoinSkate", false, false, true, false, 0.2f, BoostOffer::Skate},
        TakeChoiceCase{"NoneRunningHighCoinCapacity", false, false, true, false, 0.8f, BoostOffer::Capacity},
        TakeChoiceCase{"NoPreviousOfferCoin", true, false, false, false, 0.8f, BoostOffer::Capacity},
        TakeChoiceCase{"CapacityRunningSkate", false, true, true, false, 0.8f, BoostOffer::Skate},
        TakeChoiceCase{"PreviousCapacitySkateRunningSkate", true, false, false, true, 0.8f, BoostOffer::Skate},
        TakeChoiceCase{"PreviousSkateSkateRunningCapacity", true, false, true, false, 0.2f, BoostOffer::Capacity}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixed seed makes the run repeatable. For 1000 even tosses the standard deviation is about
// 16, so a margin of 60 is wide enough for a fair coin and still fails on a clearly biased one.
TEST(BoostOfferChoiceTest, WithNoBoostRunningAboutHalfTheOffersAreSkateboards) {
  Random::InitState(3);
  int skates = 0;
  for (int i = 0; i < 1000; ++i) skates += ChooseBoostOffer(false, false, false, false, Random::Value()) == BoostOffer::Skate;
  EXPECT_NEAR(skates, 500, 60);
}

// An offer that stays open until the test closes it.
class HeldOffer : public RewardOffer {
 public:
  // Opening only remembers the reward: it neither grants it nor closes by itself. The test closes
  // the offer by clearing the reference, which lets it decide how long the offer outlives its
  // time.
  void Open(RewardObj& reward) override { open = Ref<RewardObj>(&reward); }
  bool IsOpen() const override { return static_cast<bool>(open); }
  bool IsOpenFor(const RewardObj& reward) const override { return open.Get() == &reward; }
  Ref<RewardObj> open;
};

// The scene holds one manager with its three offer templates, a row of points and a player. The
// tests step it and look at which RewardObj instances exist, without reaching into the manager's
// timers.
class PickupsTest : public EngineTest {
 protected:
  // A HeldOffer is a local of the test body and is already destroyed here, so the installed
  // pointer has to be cleared before the base class takes the engine down.
  void TearDown() override {
    RewardOffer::Install(nullptr);
    EngineTest::TearDown();
  }
  // Builds the scene as text, as the number of points varies. The list of paths and the list of
  // objects grow together and must name the same points, or the manager would refer to points that
  // do not exist.
  void LoadPickups(int points) {
    std::string list, objects;
    for (int i = 0; i < points; ++i) {
      const std::string name = "Point" + std::to_string(i);
      list += std::string(i ? "," : "") + "\"Store/" + name + "\"";
      // The points stand 3 units apart along x, so Point2 is at x = 6. The comma goes before each
      // entry but the first, which keeps the JSON valid for any count.
      objects += std::string(i ? "," : "") + R"({"name":")" + name + R"(","position":[)" + std::to_string(3 * i) +
                 R"(,0,0],"components":[{"type":"TakablePoint"}]})";
    }
    // Each template adds 50 to the currency, whatever its kind, so a test can check the reward
    // without knowing which of the offers came up first.
    auto offer = [](const char* name, const char* kind) {
      return std::string(R"(")") + name + R"(":{"name":")" + name + R"(","components":[
        {"type":"SphereCollider","isTrigger":true,"radius":0.6},{"type":"RewardObj",")" + kind + R"(":true,
         "OnRewardGained":[{"target":"Economy","component":"EconomyManager","call":"AddCurrency","arg":50}]}]})";
    };
    // The waits and lifetimes are cut to a second or two, so many offers come and go in a short
    // run. The player starts at z = -20, away from the row, and takes nothing by accident.
    Load(R"({"templates":{)" + offer("MoneyOffer", "money") + "," + offer("SkateOffer", "skate") + "," +
         offer("CapacityOffer", "capacity") + R"(},
      "objects":[{"name":"Economy","components":[{"type":"EconomyManager"}]},
        {"name":"Pickups","components":[{"type":"TakableObjectManager","moneyObj":"MoneyOffer","skateObj":"SkateOffer",
          "capacittObj":"CapacityOffer","moneyTime":[0.5,1],"skateCapacityTime":[0.5,1],"lifeTime":[1,2],"takablePoints":[)" +
         list + R"(]}]},
        {"name":"Store","children":[)" + objects + R"(]},
        {"name":"Player","tag":"Player","position":[0,0,-20],"components":[{"type":"CharacterController","center":[0,1,0],"radius":0.4},
          {"type":"PlayerMovement"},{"type":"PlayerTrigger"}]}]})");
    Step();
  }
  TakableObjectManager& manager() { return *TakableObjectManager::Instance(); }
  std::vector<RewardObj*> Offers() { return scene().FindObjectsOfType<RewardObj>(); }
  // Looks before it steps, so an offer already present costs no frame. It gives up after 300 steps
  // and returns false, which the callers turn into a failed assertion rather than an endless loop.
  bool StepUntilOffer() {
    for (int i = 0; i < 60 * 5; ++i) {
      if (!Offers().empty()) return true;
      Step();
    }
    return false;
  }
};

TEST_F(PickupsTest, WithTwoPointsTheMoneyAndBoostOffersNeverShareOne) {
  Random::InitState(11);
  LoadPickups(2);
  // Counts the frames in which both offers were out. Without the check at the end, a run where
  // they never overlapped would pass and prove nothing.
  int bothShown = 0;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Step();
    std::vector<RewardObj*> offers = Offers();
    ASSERT_LE(offers.size(), 2u);
    if (offers.size() == 2) {
      ++bothShown;
      // Neighbouring points are 3 units apart, so a distance above 1 can only mean two different
      // points.
      ASSERT_GT(glm::length(offers[0]->transform().position() - offers[1]->transform().position()), 1) << "frame " << frame;
    }
  }
  EXPECT_GT(bothShown, 0);
}

TEST_F(PickupsTest, AnOfferThatTimesOutWhileOpenStaysUntilItCloses) {
  HeldOffer held;
  // The held offer has to be installed before ActiveObj, which opens the offer through whatever is
  // installed.
  RewardOffer::Install(&held);
  LoadPickups(2);
  ASSERT_TRUE(StepUntilOffer());
  RewardObj* first = Offers().front();
  // The Ref turns false when the object is destroyed; the raw pointer beside it would not show
  // that.
  Ref<RewardObj> kept(first);
  first->ActiveObj();
  StepSeconds(5);  // past the longest lifetime
  EXPECT_TRUE(kept) << "an open offer is not taken away";
  // Closing the offer frees the manager to remove the pickup, whose lifetime of at most 2 seconds
  // ran out during the 5 seconds above.
  held.open = nullptr;
  Step(2);
  EXPECT_FALSE(kept);
}

// No RewardOffer is installed in this test, so the reward has to be granted on the spot, with
// nothing opened in between.
TEST_F(PickupsTest, StoppingOnAnOfferAndLiftingTheFingerGrantsItDirectly) {
  LoadPickups(1);
  ASSERT_TRUE(StepUntilOffer());
  Ref<RewardObj> offer(Offers().front());
  const float before = EconomyManager::Instance()->Currency();
  // The player is put onto the offer and given two steps for the contact to register before the
  // pointer is touched.
  Obj("Player").transform().SetPosition(offer->transform().position());
  Step(2);
  Input::SetPointer({10, 10}, true);
  Step();
  // The step with the pointer down comes first because lifting the finger is a change from down to
  // up. A pointer that was never down would have nothing to lift.
  Input::SetPointer({10, 10}, false);
  Step(2);
  EXPECT_FALSE(offer) << "a taken offer leaves the floor";
  EXPECT_NEAR(EconomyManager::Instance()->Currency(), before + 50, 1e-3f);
}

}  // namespace
}  // namespace grocer::testing
