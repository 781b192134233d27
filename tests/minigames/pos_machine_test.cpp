// The card terminal: a card goes in, a wrong amount shakes the terminal and clears the display
// with the card still in, the right one approves and hands the card back where it was tapped;
// Enter without a card does nothing.
#include "minigames/pos_machine.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "minigames/pos_button.h"
#include "platform/transform_tweens.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Plays one card payment on a terminal built from JSON, from the tap on the customer's card to the
// card's return. The card's button carries two events, which set the debt to 12 and move the card
// to the terminal; digits and Enter then go straight to the terminal's methods. Results are read
// from the display, the object tree and the state the terminal describes as JSON.
constexpr const char* kTerminal = R"({"objects": [
  {"name": "Terminal", "position": [0, 1, 0], "components": [
     {"type": "PosMachine", "_posText": "Terminal/Display", "_priceText": "Terminal/Due",
      "_completeText": "Terminal/Approved", "Buttons": ["Terminal/Key1"]}],
   "children": [
     {"name": "Display", "components": [{"type": "Text", "text": "0"}]},
     {"name": "Due", "components": [{"type": "Text"}]},
     {"name": "Approved", "active": false},
     {"name": "Key1", "components": [{"type": "BoxCollider"}]}]},
  {"name": "Customer", "position": [2, 1, 0], "children": [
     {"name": "Card", "components": [{"type": "BoxCollider"}, {"type": "PosButton", "myEvent": [
        {"target": "Terminal", "component": "PosMachine", "call": "CardDebt", "arg": 12},
        {"target": "Terminal", "component": "PosMachine", "call": "CardMove"}]}]}]}
]})";

class CardTerminal : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Load(kTerminal);
    Step();
  }
  PosMachine& terminal() { return *Obj("Terminal").GetComponent<PosMachine>(); }
  // Subtracting '0' turns each character into its digit, so the string must hold digits only.
  // WriteText is called directly, without going through the Key1 button.
  void Type(const std::string& digits) {
    for (char d : digits) terminal().WriteText(d - '0');
  }
  nlohmann::json State() {
    nlohmann::json out;
    terminal().Describe(out);
    return out["terminal"];
  }
};

TEST_F(CardTerminal, AWrongAmountShakesAndClearsThenTheRightOneApprovesAndReturnsTheCard) {
  terminal().EnterButton();
  EXPECT_FALSE(State()["cardIn"].get<bool>()) << "Enter without a card does nothing";
  GameObject& card = Obj("Customer/Card");
  // One tap fires both events listed on the card, CardDebt with 12 and CardMove. The second that
  // follows gives the card time to arrive and become a child of the terminal.
  card.GetComponent<PosButton>()->Tap();
  StepSeconds(1);
  EXPECT_EQ(terminal().NeedMoney(), 12);
  EXPECT_EQ(card.transform().parent(), &Obj("Terminal").transform());
  // Ten times the debt of 12, so Enter must refuse it.
  Type("120");
  terminal().EnterButton();
  EXPECT_EQ(terminal().Display(), "0");
  EXPECT_TRUE(State()["cardIn"].get<bool>()) << "the card stays in";
  EXPECT_TRUE(Tweens::IsTweening(Obj("Terminal").transform())) << "the terminal shakes";
  StepSeconds(0.6);
  // The refused entry was cleared to 0, so these digits read as 12 and not as 12012.
  Type("12");
  terminal().EnterButton();
  EXPECT_FALSE(State()["cardIn"].get<bool>());
  EXPECT_TRUE(Obj("Terminal/Approved").activeSelf());
  StepSeconds(1.5);
  EXPECT_EQ(card.transform().parent(), &Obj("Customer").transform());
  // The card has no position of its own in the scene, so it starts at its parent's place, (2, 1,
  // 0), and must be there again.
  EXPECT_LT(glm::length(card.transform().position() - glm::vec3(2, 1, 0)), 1e-3f)
      << "back where it was tapped";
  terminal().EnterButton();
  EXPECT_FALSE(Obj("Terminal/Approved").activeSelf() && State()["cardIn"].get<bool>());
}

}  // namespace
}  // namespace grocer
