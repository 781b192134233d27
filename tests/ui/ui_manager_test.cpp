// The upgrade panel opens from the HUD button with a pop and closes again; it takes touches
// only while fully open, and its contents show a moment after each toggle.
#include "ui/ui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Opens and closes the upgrade panel through the HUD button and samples its scale, alpha and touch
// flags at chosen moments of the animation. Opening makes the panel opaque at once and grows it
// from nothing, the contents appear partway, and touches are accepted only at the end. Closing
// starts from full size and leaves alpha and scale at 0. The timings build on each other, so
// changing one wait shifts what every later check in that test sees.
class UpgradePanel : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Load(R"({"objects":[{"name":"HUD","components":[{"type":"Canvas"},
        {"type":"UIManager","upgradePanel":"HUD/Panel","inside":"HUD/Panel/Inside"}],"children":[
      {"name":"Open","components":[{"type":"Button","onClick":[{"target":"HUD","component":"UIManager","call":"ActiveUpgradePanel"}]}]},
      {"name":"Panel","components":[{"type":"CanvasGroup","alpha":0,"interactable":false,"blocksRaycasts":false}],
        "children":[{"name":"Inside","children":[{"name":"Buy","components":[{"type":"Button"}]}]}]}]}]})");
    Step();
  }
  CanvasGroup& group() { return *Obj("HUD/Panel").GetComponent<CanvasGroup>(); }
  Button& buy() { return *Obj("HUD/Panel/Inside/Buy").GetComponent<Button>(); }
  float scale() { return Obj("HUD/Panel").transform().localScale().x; }
  // Clicks the scene's button instead of calling UIManager, so the onClick entry is covered as
  // well.
  void Toggle() { Obj("HUD/Open").GetComponent<Button>()->Click(); }
};

TEST_F(UpgradePanel, OpensWithAPopAndTakesTouchesOnceOpen) {
  EXPECT_FALSE(buy().IsInteractable()) << "closed at start";
  Toggle();
  EXPECT_EQ(group().alpha, 1);
  EXPECT_EQ(scale(), 0);
  EXPECT_FALSE(Obj("HUD/Panel/Inside").activeSelf()) << "the contents wait a moment";
  StepSeconds(0.12);
  EXPECT_TRUE(Obj("HUD/Panel/Inside").activeSelf());
  EXPECT_FALSE(buy().IsInteractable()) << "still opening";
  float largest = 0;
  // Nine frames are 0.15 s, which takes the opening to 0.27 s. The largest scale is kept because
  // the overshoot is over by the last frame.
  for (int frame = 0; frame < 9; ++frame) {
    Step();
    largest = std::max(largest, scale());
  }
  EXPECT_GT(largest, 1.02f) << "it pops a little past its size";
  EXPECT_FLOAT_EQ(scale(), 1);
  EXPECT_TRUE(group().blocksRaycasts);
  EXPECT_TRUE(buy().IsInteractable());
}

TEST_F(UpgradePanel, ClosesToNothingAndLetsTouchesThrough) {
  Toggle();
  // Long enough for the opening to finish, so this is a close from rest and not a turnaround.
  StepSeconds(0.3);
  Toggle();
  EXPECT_EQ(scale(), 1) << "closing starts from full size";
  StepSeconds(0.15);
  // An ease that overshoots could carry the scale below 0 here, which would mirror the panel.
  EXPECT_GE(scale(), 0) << "never turned inside out";
  StepSeconds(0.15);
  EXPECT_EQ(scale(), 0);
  EXPECT_EQ(group().alpha, 0);
  EXPECT_FALSE(group().blocksRaycasts);
  EXPECT_FALSE(buy().IsInteractable());
}

TEST_F(UpgradePanel, AToggleWhileOpeningTurnsItAround) {
  Toggle();
  // Well inside the opening, before the contents have appeared.
  StepSeconds(0.05);
  Toggle();
  StepSeconds(0.4);
  EXPECT_FALSE(UIManager::Instance()->UpgradePanelOpen());
  EXPECT_EQ(group().alpha, 0);
  EXPECT_TRUE(Obj("HUD/Panel/Inside").activeSelf()) << "the contents come back for the next opening";
}

}  // namespace
}  // namespace grocer
