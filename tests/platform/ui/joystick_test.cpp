// The floating joystick: it starts where the finger lands, reads the drag as a fraction of its
// radius (clamped to the unit circle), and rests at zero when released or switched off. A
// scripted or gamepad stick replaces the finger.
#include "platform/ui/joystick.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// 1080x1920 canvas on 540x960 pixels: the 130-unit radius is 65 pixels.
class JoystickTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreenSize(540, 960);
    Load(R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Stick", "components": [ { "type": "Joystick", "radius": 130 } ] },
      { "name": "Vacuum", "active": false, "components": [ { "type": "Joystick", "main": false } ] } ] } ] })");
  }
  void TearDown() override {
    Input::ClearStickOverride();
    EngineTest::TearDown();
  }
  Joystick& stick() { return *Obj("HUD/Stick").GetComponent<Joystick>(); }
  void Touch(glm::vec2 px, bool down) {
    Input::SetPointer(px, down);
    Step();
  }
};

TEST_F(JoystickTest, DragReadsAsAFractionOfTheRadiusClampedToOne) {
  const glm::vec2 start(200, 300);
  Touch(start, true);
  ASSERT_TRUE(stick().dragging());
  EXPECT_EQ(stick().ringCentre(), start) << "the stick appears where the finger landed";
  struct Case {
    glm::vec2 offset;
    glm::vec2 value;
  };
  const Case cases[] = {
      {{32.5f, 0}, {0.5f, 0}},            // half the radius to the right
      {{-65, 0}, {-1, 0}},
      {{0, 32.5f}, {0, 0.5f}},            // up is positive
      {{0, -300}, {0, -1}},               // far beyond the radius: clamped
      {{300, 300}, {0.7071f, 0.7071f}},   // clamped to the circle, not the square
  };
  for (const Case& c : cases) {
    Touch(start + c.offset, true);
    EXPECT_NEAR(stick().Horizontal(), c.value.x, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(stick().Vertical(), c.value.y, 1e-3f) << c.offset.x << "," << c.offset.y;
  }
  EXPECT_NEAR(glm::distance(stick().knobCentre(), start), 65, 0.01f) << "the knob stays on the ring";
  Touch(start + glm::vec2(300, 300), false);
  EXPECT_FALSE(stick().dragging());
  EXPECT_FALSE(stick().visible());
  EXPECT_EQ(stick().Value(), glm::vec2(0));
}

TEST_F(JoystickTest, SwitchingItOffMidDragHidesAndResetsIt) {
  Touch({200, 300}, true);
  Touch({260, 300}, true);
  ASSERT_GT(stick().Horizontal(), 0.5f);
  stick().SetEnabled(false);
  EXPECT_EQ(stick().Value(), glm::vec2(0));
  EXPECT_FALSE(stick().visible());
  stick().SetEnabled(true);
  Touch({300, 300}, true);
  EXPECT_EQ(stick().Value(), glm::vec2(0)) << "the old drag does not come back; a new touch is needed";
  Touch({300, 300}, false);
  Touch({300, 300}, true);
  Touch({332.5f, 300}, true);
  EXPECT_NEAR(stick().Horizontal(), 0.5f, 1e-3f);
}

TEST_F(JoystickTest, ScriptedStickOverridesTheFingerWhileActive) {
  Input::SetStickOverride({0.3f, -0.4f});
  Step();
  EXPECT_FLOAT_EQ(stick().Horizontal(), 0.3f);
  EXPECT_FLOAT_EQ(stick().Vertical(), -0.4f);
  EXPECT_TRUE(stick().visible()) << "shown at rest with the knob deflected";
  Obj("HUD/Stick").SetActive(false);
  EXPECT_EQ(stick().Value(), glm::vec2(0)) << "a hidden stick reads zero";
  Obj("HUD/Stick").SetActive(true);
  Input::ClearStickOverride();
  Step();
  EXPECT_EQ(stick().Value(), glm::vec2(0));
}

TEST_F(JoystickTest, MainIsThePlayersActiveStick) {
  EXPECT_EQ(Joystick::Main(), &stick());
  Obj("HUD/Vacuum").SetActive(true);
  EXPECT_EQ(Joystick::Main(), &stick()) << "the vacuum's stick is not the player's";
  Obj("HUD/Stick").SetActive(false);
  EXPECT_EQ(Joystick::Main(), nullptr);
}

TEST_F(JoystickTest, OnlyTheTopMostStickTakesATouch) {
  Obj("HUD/Vacuum").SetActive(true);
  Touch({200, 300}, true);
  EXPECT_TRUE(Obj("HUD/Vacuum").GetComponent<Joystick>()->dragging());
  EXPECT_FALSE(stick().dragging());
}

}  // namespace
}  // namespace grocer
