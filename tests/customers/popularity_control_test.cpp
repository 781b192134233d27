// Popularity: the clamped saved value, its meter pointer, its notification and the income bonus
// it gives once the meter is introduced.
#include "customers/popularity_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/economy_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Runs the popularity meter together with the economy, since popularity affects what the player
// earns. A write is clamped, saved, announced to listeners and shown by a sliding pointer; reading
// a damaged save repairs it. The income bonus applies only after the meter has been opened. Each
// test starts with a loaded meter, and those that plant a saved value must call LoadMeter() again
// so that new components start from it.
class Popularity : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadMeter();
  }
  // The meter and the money, started from what the save holds now.
  void LoadMeter() {
    // Reset comes before Load so that no earlier meter or economy lives on. The saved values
    // survive it, which lets a test write them first and then load.
    Engine::Instance().Reset();
    Load(R"({"objects":[
      {"name":"Economy","components":[{"type":"EconomyManager"}]},
      {"name":"Meter","components":[{"type":"PopularityControl","arrow":"Meter/Arrow","meter":"Meter/Bar"}],
       "children":[{"name":"Arrow","components":[{"type":"RectTransform","anchoredPosition":[7,2]}]},{"name":"Bar"}]}]})");
    Step();
  }
  PopularityControl& popularity() { return *PopularityControl::Instance(); }
  float ArrowX() {
    StepSeconds(0.3);  // the pointer slides for a quarter second
    return Obj("Meter/Arrow").GetComponent<RectTransform>()->anchoredPosition.x;
  }
};

TEST_F(Popularity, AFreshStoreReadsFiftyWithThePointerInTheMiddle) {
  EXPECT_FLOAT_EQ(popularity().PopularityValue(), 50);
  EXPECT_TRUE(PlayerPrefs::HasKey("Popularity"));
  // The scene places the pointer at x = 7, so reading 0 proves that the meter moved it.
  EXPECT_FLOAT_EQ(ArrowX(), 0);
  EXPECT_FLOAT_EQ(Obj("Meter/Arrow").GetComponent<RectTransform>()->anchoredPosition.y, 2) << "only x moves";
  EXPECT_FALSE(Obj("Meter/Bar").activeSelf()) << "hidden until introduced";
}

TEST_F(Popularity, WritesAreClampedButTheInspectorKeepsWhatWasAsked) {
  struct Case {
    float write, stored, arrow;
  };
  // The pointer sits at -150 + 3 x value, so 75 lands on -150 + 225 = 75 and the clamped ends land
  // on -150 and 150.
  for (Case c : {Case{-5, 0, -150}, Case{130, 100, 150}, Case{75, 75, 75}}) {
    popularity().SetPopularityValue(c.write);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Popularity"), c.stored) << c.write;
    EXPECT_FLOAT_EQ(popularity().populaInspector, c.write);
    EXPECT_FLOAT_EQ(ArrowX(), c.arrow) << c.write;
  }
}

TEST(SanePopularity, ClampsToTheMeterAndReplacesWhatIsNoNumber) {
  struct Case {
    float value, sane;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Infinities are not clamped to the nearer end: like NaN they become the default of 50. Only
  // finite values such as -5 and 130 go to 0 and 100.
  for (Case c : {Case{42, 42}, Case{-5, 0}, Case{130, 100}, Case{std::numeric_limits<float>::quiet_NaN(), 50},
                 Case{inf, 50}, Case{-inf, 50}})
    EXPECT_FLOAT_EQ(SanePopularity(c.value), c.sane) << c.value;
}

TEST_F(Popularity, ADamagedSavedValueReadsAsASaneOneAndIsReportedOnce) {
  struct Case {
    float saved, read;
  };
  for (Case c : {Case{std::numeric_limits<float>::quiet_NaN(), 50}, Case{std::numeric_limits<float>::infinity(), 50},
                 Case{-40, 0}, Case{250, 100}}) {
    PlayerPrefs::SetInt("PopularityOpen", 1);
    PlayerPrefs::SetFloat("Popularity", c.saved);
    // Cleared after the bad value is planted, so the count below covers the load and the reads
    // that follow. A value that was not repaired in the save could be reported again by the second
    // read.
    Log::Clear();
    LoadMeter();
    EXPECT_FLOAT_EQ(popularity().PopularityValue(), c.read) << c.saved;
    EXPECT_FLOAT_EQ(popularity().PopularityValue(), c.read) << c.saved;
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Popularity", 50), c.read) << c.saved << ": later reads agree";
    // The store reports a value that is no number, the meter one out of range: one line either way.
    EXPECT_EQ(std::count_if(Log::Lines().begin(), Log::Lines().end(),
                            [](const LogLine& l) { return l.text.find("Popularity") != std::string::npos; }),
              1)
        << c.saved << ": one line names the key";
    EXPECT_FLOAT_EQ(ArrowX(), -150 + 3 * c.read) << c.saved;
  }
  popularity().SetPopularityValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Popularity"), 50) << "a NaN written is the default";
}

TEST_F(Popularity, ANaNSavedWithTheMeterOpenStillBanksTheDeveloperHundred) {
  PlayerPrefs::SetInt("PopularityOpen", 1);
  PlayerPrefs::SetFloat("Popularity", std::numeric_limits<float>::quiet_NaN());
  LoadMeter();
  Input::TapKey(Key::UpArrow);
  Step(2);
  // A NaN that reached the bonus would turn the whole balance into NaN, and this comparison would
  // fail.
  EXPECT_FLOAT_EQ(EconomyManager::Instance()->Currency(), 101) << "100 and the bonus of popularity 50";
}

TEST_F(Popularity, EveryWriteNotifiesOnceEvenWithoutAChange) {
  int heard = 0;
  popularity().changePopulartiy.Add([&] { ++heard; });
  popularity().SetPopularityValue(100);
  popularity().SetPopularityValue(100);
  // 105 is clamped back to 100, so the value stays the same and the listener still hears a third
  // call.
  popularity().AddPopularity(+5);
  EXPECT_EQ(heard, 3);
  EXPECT_FLOAT_EQ(popularity().PopularityValue(), 100);
}

TEST_F(Popularity, TwoCustomersTakingFiveItemsEachCostThreePoints) {
  for (int i = 0; i < 10; ++i) popularity().AddPopularity(-0.3f);
  // Ten steps of 0.3 make 3 points; the tolerance absorbs the float rounding they build up.
  EXPECT_NEAR(popularity().PopularityValue(), 47, 1e-4);
}

TEST_F(Popularity, TheIncomeBonusWaitsForTheMeter) {
  // Full popularity would earn the largest bonus, so one paid too early could not go unnoticed.
  popularity().SetPopularityValue(100);
  EconomyManager& economy = *EconomyManager::Instance();
  economy.AddCurrency(4);
  EXPECT_FLOAT_EQ(economy.Currency(), 4) << "closed: no bonus";
  popularity().OpenPopularity();
  EXPECT_TRUE(Obj("Meter/Bar").activeSelf());
  EXPECT_FLOAT_EQ(popularity().PopularityValue(), 50) << "introducing the meter starts again at 50";
  economy.AddCurrency(4);
  // The bonus does not grow with the amount: popularity 50 adds 1 to an income of 4 here, just as
  // it adds 1 to the developer key's 100.
  EXPECT_FLOAT_EQ(economy.Currency(), 4 + 4 + 1) << "50 is one full third";
}

}  // namespace
}  // namespace grocer
