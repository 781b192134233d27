// The order board grows its buttons in one after another.
#include "products/product_order.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

using OrderBoard = testing::EngineTest;

// The buttons start transparent and untouchable, so the alpha and interactable values checked at
// the end can only come from the board.
TEST_F(OrderBoard, ButtonsGrowOneAfterAnotherAndThenTakeTouches) {
  Load(R"({"objects":[{"name":"Board","components":[{"type":"ProductOrder","targetScale":1.5,
      "buttons":["Board/A","Board/B","Board/C"]}],
    "children":[{"name":"A","components":[{"type":"CanvasGroup","alpha":0,"interactable":false}]},
                {"name":"B","components":[{"type":"CanvasGroup","alpha":0,"interactable":false}]},
                {"name":"C","components":[{"type":"CanvasGroup","alpha":0,"interactable":false}]}]}]})");
  Step();
  auto scale = [&](const char* b) { return Obj(std::string("Board/") + b).transform().localScale().x; };
  EXPECT_EQ(scale("A"), 0) << "hidden until the board opens";
  ProductOrder::Instance()->OpenProducts();
  StepSeconds(0.25);
  // At 0.25 s the starts are seen to be staggered: A is past 1 on its way to 1.5, B has begun, and
  // C is still 0.05 s from its start.
  EXPECT_GT(scale("A"), 1);
  EXPECT_GT(scale("B"), 0);
  EXPECT_EQ(scale("C"), 0) << "the third starts 0.3 s after the first";
  // This brings the total to 0.65 s, which gives C, the last to start, 0.35 s to finish growing.
  StepSeconds(0.4);
  for (const char* b : {"A", "B", "C"}) {
    EXPECT_FLOAT_EQ(scale(b), 1.5f) << b;
    CanvasGroup& g = *Obj(std::string("Board/") + b).GetComponent<CanvasGroup>();
    EXPECT_FLOAT_EQ(g.alpha, 1) << b;
    EXPECT_TRUE(g.interactable) << b;
  }
}

}  // namespace
}  // namespace grocer
