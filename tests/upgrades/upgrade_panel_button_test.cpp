// A panel button kept hidden until the game unlocks it: invisible and letting touches through
// before, shown for good after, across restarts.
#include "upgrades/upgrade_panel_button.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_layout.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// A hidden button in the middle of the screen, over a panel background.
const char* kPanelScene = R"({"objects":[{"name":"HUD","components":[{"type":"Canvas"}],"children":[
  {"name":"Back","components":[{"type":"RectTransform","sizeDelta":[600,600]},{"type":"Image"},{"type":"Button"}]},
  {"name":"StaffBtn","components":[{"type":"RectTransform","sizeDelta":[200,200]},{"type":"Image"},{"type":"Button"},
    {"type":"CanvasGroup"},{"type":"UpgradePanelButton"}]}]}]})";

class HiddenPanelButton : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreenSize(540, 960);
  }
  void Start() {
    Engine::Instance().Reset();
    Load(kPanelScene);
    Step();
  }
  CanvasGroup& group() { return *Obj("HUD/StaffBtn").GetComponent<CanvasGroup>(); }
  std::string HitAtCentre() {
    UIHit hit = UIInput::Raycast(UILayout::BuildForScreen(), {270, 480});
    return hit.button ? hit.button->name() : "none";
  }
};

TEST_F(HiddenPanelButton, StartsInvisibleAndLetsTouchesThrough) {
  Start();
  EXPECT_FALSE(PlayerPrefs::HasKey("UpgradeBtnStaffBtn"));
  EXPECT_EQ(group().alpha, 0);
  EXPECT_FALSE(Obj("HUD/StaffBtn").GetComponent<Button>()->IsInteractable());
  EXPECT_EQ(HitAtCentre(), "Back");
}

TEST_F(HiddenPanelButton, UnlockingShowsItForGood) {
  Start();
  Obj("HUD/StaffBtn").GetComponent<UpgradePanelButton>()->UnlockUpgradBtn();
  EXPECT_EQ(PlayerPrefs::GetInt("UpgradeBtnStaffBtn"), 1);
  EXPECT_EQ(group().alpha, 1);
  EXPECT_EQ(HitAtCentre(), "StaffBtn");
  Start();  // the next run
  EXPECT_EQ(group().alpha, 1);
  EXPECT_TRUE(group().interactable);
  EXPECT_EQ(HitAtCentre(), "StaffBtn");
}

}  // namespace
}  // namespace grocer
