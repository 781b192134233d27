// Popularity: the clamped saved value, its meter pointer, its notification and the income bonus
// it gives once the meter is introduced.
#include "customers/popularity_control.h"

#include <gtest/gtest.h>

#include "core/economy_manager.h"
#include "platform/player_prefs.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class Popularity : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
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
  EXPECT_FLOAT_EQ(ArrowX(), 0);
  EXPECT_FLOAT_EQ(Obj("Meter/Arrow").GetComponent<RectTransform>()->anchoredPosition.y, 2) << "only x moves";
  EXPECT_FALSE(Obj("Meter/Bar").activeSelf()) << "hidden until introduced";
}

TEST_F(Popularity, WritesAreClampedButTheInspectorKeepsWhatWasAsked) {
  struct Case {
    float write, stored, arrow;
  };
  for (Case c : {Case{-5, 0, -150}, Case{130, 100, 150}, Case{75, 75, 75}}) {
    popularity().SetPopularityValue(c.write);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Popularity"), c.stored) << c.write;
    EXPECT_FLOAT_EQ(popularity().populaInspector, c.write);
    EXPECT_FLOAT_EQ(ArrowX(), c.arrow) << c.write;
  }
}

TEST_F(Popularity, EveryWriteNotifiesOnceEvenWithoutAChange) {
  int heard = 0;
  popularity().changePopulartiy.Add([&] { ++heard; });
  popularity().SetPopularityValue(100);
  popularity().SetPopularityValue(100);
  popularity().AddPopularity(+5);
  EXPECT_EQ(heard, 3);
  EXPECT_FLOAT_EQ(popularity().PopularityValue(), 100);
}

TEST_F(Popularity, TwoCustomersTakingFiveItemsEachCostThreePoints) {
  for (int i = 0; i < 10; ++i) popularity().AddPopularity(-0.3f);
  EXPECT_NEAR(popularity().PopularityValue(), 47, 1e-4);
}

TEST_F(Popularity, TheIncomeBonusWaitsForTheMeter) {
  popularity().SetPopularityValue(100);
  EconomyManager& economy = *EconomyManager::Instance();
  economy.AddCurrency(4);
  EXPECT_FLOAT_EQ(economy.Currency(), 4) << "closed: no bonus";
  popularity().OpenPopularity();
  EXPECT_TRUE(Obj("Meter/Bar").activeSelf());
  EXPECT_FLOAT_EQ(popularity().PopularityValue(), 50) << "introducing the meter starts again at 50";
  economy.AddCurrency(4);
  EXPECT_FLOAT_EQ(economy.Currency(), 4 + 4 + 1) << "50 is one full third";
}

}  // namespace
}  // namespace grocer
