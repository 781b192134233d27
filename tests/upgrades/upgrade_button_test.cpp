// Panel buttons: a click of the UI button raises OnClick and squeezes the button; SetActive makes
// it clickable and in colour or inert and grey, but only while the button is visible.
#include "upgrades/upgrade_button.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "upgrades/ui_greyscale.h"

namespace grocer {
namespace {

// A button with a red label, a coloured icon and an icon under a hidden child.
const char* kButtonScene = R"({"objects":[
  {"name":"HUD","components":[{"type":"Canvas"}],"children":[
    {"name":"Buy","components":[{"type":"RectTransform"},{"type":"Image","color":"#33AAFF"},{"type":"Button"},
        {"type":"UIGreyscale"},{"type":"UpgradeButton","levelText":"./Label","filledImage":"./Icon"}],
      "children":[
        {"name":"Label","components":[{"type":"Text","color":[1,0,0,1]}]},
        {"name":"Icon","components":[{"type":"Image","color":"#FFCC00"}]},
        {"name":"Later","active":false,"components":[{"type":"Image"},{"type":"Text"}]}]}]}]})";

// Loads the scene anew for each test and runs one frame. The look-ups reach into that scene by
// path, and they also work while the button is hidden.
class PanelButton : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Load(kButtonScene);
    Step();
  }
  UpgradeButton& upgrade() { return *Obj("HUD/Buy").GetComponent<UpgradeButton>(); }
  Button& ui() { return *Obj("HUD/Buy").GetComponent<Button>(); }
  Text& label() { return *Obj("HUD/Buy/Label").GetComponent<Text>(); }
  Image& icon() { return *Obj("HUD/Buy/Icon").GetComponent<Image>(); }
};

TEST_F(PanelButton, EachClickOfTheUIButtonRaisesOnClickOnce) {
  int clicks = 0;
  upgrade().OnClick.Add([&] { ++clicks; });
  EXPECT_TRUE(ui().Click());
  EXPECT_TRUE(ui().Click());
  EXPECT_EQ(clicks, 2);
  // Turning the button inert blocks the click at the UI button, which then returns false, so
  // OnClick is never reached.
  upgrade().SetActive(false);
  EXPECT_FALSE(ui().Click());
  EXPECT_EQ(clicks, 2) << "an inert button raises nothing";
}

TEST_F(PanelButton, GreyTurnsTextsToTheirLumaAndImagesToTheGreyMaterial) {
  UIGreyscale& grey = *Obj("HUD/Buy").GetComponent<UIGreyscale>();
  // Collected when the component woke. The image and text under the inactive child are left out,
  // so later greying does not touch them.
  EXPECT_EQ(grey.images.size(), 2u) << "the button's own image and its visible icon";
  EXPECT_EQ(grey.texts.size(), 1u);

  upgrade().SetActive(false);
  EXPECT_FALSE(ui().interactable);
  // The label is pure red, so its luma is 1 * 0.299 + 0 * 0.587 + 0 * 0.114 = 0.299 in all three
  // channels.
  EXPECT_NEAR(label().color.r, 0.299f, 1e-6f);
  EXPECT_NEAR(label().color.g, 0.299f, 1e-6f);
  EXPECT_NEAR(label().color.b, 0.299f, 1e-6f);
  EXPECT_EQ(label().color.a, 1);
  // Images keep their own colour and are greyed through material values, unlike texts, whose
  // colour is rewritten.
  for (Image* image : {&icon(), Obj("HUD/Buy").GetComponent<Image>()}) {
    EXPECT_EQ(image->GetFloat("_EffectAmount"), 1);
    EXPECT_EQ(image->GetFloat("_BrightnessAmount"), 1.75f);
  }
  EXPECT_EQ(Obj("HUD/Buy/Later").GetComponent<Image>()->effectAmount, 0) << "hidden when it woke: not collected";

  upgrade().SetActive(true);
  EXPECT_TRUE(ui().interactable);
  // Grey 0.299 no longer tells which colour it came from, so the original has to be stored before
  // greying.
  EXPECT_EQ(label().color, Color(1, 0, 0, 1)) << "the recorded colour comes back";
  EXPECT_EQ(icon().GetFloat("_EffectAmount"), 0);
  EXPECT_EQ(icon().GetFloat("_BrightnessAmount"), 1);
}

TEST_F(PanelButton, GreyKeepsATextsAlpha) {
  // The weighted sum is about 0.363 for each channel; alpha takes no part in it and stays 0.5.
  EXPECT_EQ(GreyOf(Color(0.2f, 0.4f, 0.6f, 0.5f)), Color(0.2f * 0.299f + 0.4f * 0.587f + 0.6f * 0.114f,
                                                          0.2f * 0.299f + 0.4f * 0.587f + 0.6f * 0.114f,
                                                          0.2f * 0.299f + 0.4f * 0.587f + 0.6f * 0.114f, 0.5f));
}

TEST_F(PanelButton, AHiddenButtonIsLeftAsItWas) {
  // Hides the parent, so the button's own active flag stays set and only its place in the
  // hierarchy makes it invisible.
  Obj("HUD").SetActive(false);
  upgrade().SetActive(false);
  Obj("HUD").SetActive(true);
  // The call made while hidden was dropped, not postponed; a caller has to repeat it once the
  // button is visible.
  EXPECT_TRUE(ui().interactable);
  EXPECT_EQ(label().color, Color(1, 0, 0, 1));
  EXPECT_EQ(icon().effectAmount, 0);
}

TEST_F(PanelButton, TheLevelCounterAndFillFollowSetLevel) {
  upgrade().SetLevel(0, 10);
  EXPECT_EQ(label().text, "0/10");
  EXPECT_EQ(icon().fillAmount, 0) << "level 0: the bar is empty";
  upgrade().SetLevel(3, 10);
  EXPECT_EQ(label().text, "3/10");
  EXPECT_FLOAT_EQ(icon().fillAmount, 0.3f);
  upgrade().SetLevel(2, 0);
  EXPECT_EQ(icon().fillAmount, 0) << "no levels at all";
  upgrade().SetCost(12.7f);  // no cost text on this button: nothing to write, nothing breaks
}

TEST_F(PanelButton, AClickSqueezesTheButtonAndItReturnsToItsSize) {
  Transform& t = Obj("HUD/Buy").transform();
  ui().Click();
  Step(1);
  EXPECT_LT(t.localScale().x, 1) << "shrinking";
  EXPECT_GT(t.localScale().x, 0.9f);
  Step(2);  // 0.05 s: the end of the first leg
  EXPECT_NEAR(t.localScale().x, 0.9f, 1e-3f);
  EXPECT_NEAR(t.localScale().y, 0.9f, 1e-3f);
  // Shrinking from the current 0.9 would head for 0.81 and, with repeated clicks, make the button
  // ever smaller.
  ui().Click();  // again mid-squeeze: starts over from the rest size
  Step(1);
  EXPECT_GT(t.localScale().x, 0.9f) << "not from the squeezed size";
  // Enough frames for both legs, down and back; the end must be exactly the rest size, with no
  // drift.
  Step(10);
  EXPECT_EQ(t.localScale(), glm::vec3(1));
}

TEST_F(PanelButton, ADeactivatedButtonDoesNotStaySqueezed) {
  ui().Click();
  // About 0.033 s in, still on the way down.
  Step(2);
  Obj("HUD/Buy").SetActive(false);
  // Checked without another frame: deactivation itself must restore the size, as the squeeze is
  // cut off midway.
  EXPECT_EQ(Obj("HUD/Buy").transform().localScale(), glm::vec3(1));
}

// Uses no fixture, so it prepares the engine by hand and resets it at the end to leave no scene
// for the next test.
TEST(PanelButtonData, AButtonWithoutAUIButtonIsReported) {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  // The load itself goes through; the missing Button is reported in the log with the object's
  // name.
  SceneLoader::LoadString(Engine::Instance().scene(), R"({"objects":[{"name":"Lonely","components":[{"type":"UpgradeButton"}]}]})");
  EXPECT_TRUE(Log::Contains("Lonely: BaseButton needs a Button"));
  Engine::Instance().Reset();
}

}  // namespace
}  // namespace grocer
