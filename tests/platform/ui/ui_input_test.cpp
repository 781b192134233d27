// Touch routing: a press goes to the top-most usable button under it, passes through buttons that
// cannot be used and groups that let touches through, is swallowed by panels, and otherwise
// starts the floating joystick. A click needs the press and the release on the same button.
#include "platform/ui/ui_input.h"

#include <gtest/gtest.h>

#include "platform/component_type.h"
#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/joystick.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class ClickCounter : public Component {
 public:
  int clicks = 0;
  int last = 0;
  void Count() { ++clicks; }
  void CountWith(int value) {
    ++clicks;
    last = value;
  }
};

}  // namespace
}  // namespace grocer

using grocer::ClickCounter;

GROCER_COMPONENT(ClickCounter, t) {
  t.Method("Count", &ClickCounter::Count);
  t.Method("CountWith", &ClickCounter::CountWith);
}

namespace grocer {
namespace {

// A 1080x1920 HUD on a 540x960 screen: canvas units are two pixels each.
//   Back      400x400 button at the centre (canvas 340..740, 760..1160)
//   Front     200x200 button at the centre, on top of Back
//   Greyed    a button that cannot be used, over Back's left part
//   Ghost     a usable button under a group that lets touches through, over Back's right part
//   Locked    a usable button under a group that is not interactable, over Back's top part
//   Panel     a plain image at the bottom-left (a panel background)
//   Stick     the joystick, filling the screen behind everything
const char* kHud = R"({ "objects": [
  { "name": "Counter", "components": [ { "type": "ClickCounter" } ] },
  { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Stick", "components": [ { "type": "Joystick" } ] },
    { "name": "Back", "components": [ { "type": "RectTransform", "sizeDelta": [400, 400] }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Counter", "component": "ClickCounter", "call": "CountWith", "arg": 1 } ] } ] },
    { "name": "Front", "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "Counter", "component": "ClickCounter", "call": "CountWith", "arg": 2 } ] } ],
      "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "Buy" } ] } ] },
    { "name": "Greyed", "components": [ { "type": "RectTransform", "sizeDelta": [60, 60], "anchoredPosition": [-170, 0] },
        { "type": "Image" }, { "type": "Button", "interactable": false } ] },
    { "name": "GhostGroup", "components": [ { "type": "CanvasGroup", "blocksRaycasts": false } ], "children": [
      { "name": "Ghost", "components": [ { "type": "RectTransform", "sizeDelta": [60, 60], "anchoredPosition": [170, 0] },
          { "type": "Image" }, { "type": "Button" } ] } ] },
    { "name": "LockedGroup", "components": [ { "type": "CanvasGroup", "interactable": false } ], "children": [
      { "name": "Locked", "components": [ { "type": "RectTransform", "sizeDelta": [60, 60], "anchoredPosition": [0, 170] },
          { "type": "Image" }, { "type": "Button" } ] } ] },
    { "name": "Panel", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "sizeDelta": [300, 300] }, { "type": "Image" } ] } ] } ] })";

class UIInputTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreenSize(540, 960);
    Load(kHud);
  }
  // Canvas units to screen pixels on this screen.
  static glm::vec2 Px(float x, float y) { return {x * 0.5f, y * 0.5f}; }
  void Press(glm::vec2 px) {
    Input::SetPointer(px, true);
    Step();
  }
  void Release(glm::vec2 px) {
    Input::SetPointer(px, false);
    Step();
  }
  ClickCounter& counter() { return *Obj("Counter").GetComponent<ClickCounter>(); }
  Joystick& stick() { return *Obj("HUD/Stick").GetComponent<Joystick>(); }
};

TEST_F(UIInputTest, TouchLandsOnTheTopMostUsableButton) {
  struct Case {
    const char* what;
    glm::vec2 canvas;
    const char* button;  // null: no button
    bool onInterface;
  };
  const Case cases[] = {
      {"the front button wins over the one behind", {540, 960}, "Front", true},
      {"its label does not catch the touch", {540, 960}, "Front", true},
      {"the back button outside the front one", {540 - 150, 960 + 150}, "Back", true},
      {"a button that cannot be used lets the touch through", {540 - 170, 960}, "Back", true},
      {"a group that does not block raycasts lets it through", {540 + 170, 960}, "Back", true},
      {"a group that is not interactable lets it through", {540, 960 + 170}, "Back", true},
      {"a panel swallows the touch", {100, 100}, nullptr, true},
      {"empty screen is not interface", {900, 1700}, nullptr, false},
  };
  std::vector<UINode> nodes = UILayout::BuildForScreen();
  for (const Case& c : cases) {
    UIHit hit = UIInput::Raycast(nodes, Px(c.canvas.x, c.canvas.y));
    EXPECT_EQ(hit.onInterface, c.onInterface) << c.what;
    EXPECT_EQ(hit.button ? hit.button->name() : std::string("none"), c.button ? c.button : "none") << c.what;
  }
}

TEST_F(UIInputTest, HiddenButtonsAreNotHit) {
  Obj("HUD/Front").SetActive(false);
  Obj("HUD/Back").GetComponent<Button>()->SetEnabled(false);
  UIHit hit = UIInput::Raycast(UILayout::BuildForScreen(), Px(540, 960));
  EXPECT_EQ(hit.button, nullptr);
  EXPECT_TRUE(hit.onInterface) << "Back's image still covers the spot";
}

TEST_F(UIInputTest, PressAndReleaseOnAButtonClicksIt) {
  Button& front = *Obj("HUD/Front").GetComponent<Button>();
  int codeClicks = 0;
  front.clicked.Add([&] { ++codeClicks; });
  Press(Px(540, 960));
  EXPECT_TRUE(front.pressed());
  EXPECT_EQ(counter().clicks, 0) << "a click happens on release";
  Release(Px(545, 965));
  EXPECT_EQ(counter().clicks, 1);
  EXPECT_EQ(counter().last, 2);
  EXPECT_EQ(codeClicks, 1);
  EXPECT_FALSE(front.pressed());
  EXPECT_FALSE(stick().dragging()) << "a touch on a button never starts the joystick";
}

TEST_F(UIInputTest, ReleasingAwayFromTheButtonDoesNotClick) {
  Press(Px(540, 960));
  Input::SetPointer(Px(900, 1700), true);
  Step();
  EXPECT_FALSE(Obj("HUD/Front").GetComponent<Button>()->pressed()) << "not pressed-looking once the finger left";
  Release(Px(900, 1700));
  EXPECT_EQ(counter().clicks, 0);
}

TEST_F(UIInputTest, ButtonThatStopsBeingUsableBeforeTheReleaseDoesNotClick) {
  Press(Px(540, 960));
  Obj("HUD/Front").GetComponent<Button>()->interactable = false;
  Release(Px(540, 960));
  EXPECT_EQ(counter().clicks, 0);
}

TEST_F(UIInputTest, TouchOutsideTheInterfaceStartsTheJoystickAndOnThePanelDoesNot) {
  Press(Px(100, 100));
  EXPECT_FALSE(stick().dragging());
  EXPECT_TRUE(UIInput::PointerOverUI());
  Release(Px(100, 100));
  Press(Px(900, 1700));
  EXPECT_TRUE(stick().dragging());
  EXPECT_FALSE(UIInput::PointerOverUI());
  Release(Px(900, 1700));
  EXPECT_FALSE(stick().dragging());
}

TEST_F(UIInputTest, ScriptedClickRunsTheSceneCallsUnlessTheButtonCannotBeUsed) {
  EXPECT_TRUE(Obj("HUD/Back").GetComponent<Button>()->Click());
  EXPECT_EQ(counter().last, 1);
  EXPECT_FALSE(Obj("HUD/LockedGroup/Locked").GetComponent<Button>()->Click());
  EXPECT_FALSE(Obj("HUD/Greyed").GetComponent<Button>()->Click());
  EXPECT_EQ(counter().clicks, 1);
}

TEST_F(UIInputTest, StateDumpTellsWhetherAButtonCanBeUsed) {
  nlohmann::json front, locked;
  Obj("HUD/Front").GetComponent<Button>()->Describe(front);
  Obj("HUD/LockedGroup/Locked").GetComponent<Button>()->Describe(locked);
  EXPECT_EQ(front["interactable"], true);
  EXPECT_EQ(locked["interactable"], false);
}

}  // namespace
}  // namespace grocer
