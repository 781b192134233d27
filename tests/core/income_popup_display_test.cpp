// Income popups reach the screen: EarnMoney shows a rising "+N" where the money was earned.
#include <gtest/gtest.h>

#include "core/income_popup_manager.h"
#include "platform/ui/floating_text.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class IncomePopupDisplayTest : public testing::EngineTest {};

TEST_F(IncomePopupDisplayTest, EarnedMoneyRisesAsAFloatingNumberFromItsPlace) {
  Load(R"({ "objects": [ { "name": "Automat", "position": [2, 0, 3] } ] })");
  IncomePopupManager::Instance()->EarnMoney(Obj("Automat").transform(), 12);
  std::vector<FloatingTextState> shown = FloatingText::Active();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "+12");
  EXPECT_FLOAT_EQ(shown[0].worldPosition.x, 2);
  EXPECT_FLOAT_EQ(shown[0].worldPosition.z, 3);
}

}  // namespace
}  // namespace grocer
