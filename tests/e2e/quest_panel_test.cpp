// The quest panel's glow: it brightens and fades over the whole panel, never as a band that ends
// in a hard edge across it.
#include <gtest/gtest.h>

#include "platform/ads/local_ads_provider.h"
#include "platform/input.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class QuestPanel : public testing::EngineTest {};

TEST_F(QuestPanel, ItsGlowCoversThePanelAndRisesAndFalls) {
  AdsProvider::SetCurrent(std::make_unique<LocalAdsProvider>(AdsBehaviour::Normal));
  Input::SetScreenSize(540, 960);
  Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
  StepSeconds(3);  // the first quest is on
  Image& shine = *Obj("HUD/Mission/Shine").GetComponent<Image>();
  float low = 1, high = 0;
  for (int i = 0; i < 30; ++i) {
    StepSeconds(0.05);
    EXPECT_FLOAT_EQ(shine.fillAmount, 1) << "a part-filled glow ends in a seam across the panel";
    low = std::min(low, shine.color.a);
    high = std::max(high, shine.color.a);
  }
  EXPECT_LT(low, 0.05f) << "the glow fades out";
  EXPECT_GT(high, 0.2f) << "and comes up again";
}

}  // namespace
}  // namespace grocer
