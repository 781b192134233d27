// The cleaning mask: strokes of a brush paint it, its share grows with them, the threshold event
// fires once, and clearing starts it over. Only an active mask under the brush takes paint.
#include "platform/paint/paintable_mask.h"

#include <gtest/gtest.h>

#include "platform/paint/paint_brush.h"
#include "support/engine_fixture.h"

namespace grocer::testing {
namespace {

TEST(PaintMaskTest, AStampPaintsTheCellsUnderItAndCountsThemOnce) {
  PaintMask mask(64);
  const int first = mask.Stamp(0.5f, 0.5f, 0.1f, 0.1f);
  // A circle of radius 6.4 cells: about pi * 6.4^2 = 129 cells.
  EXPECT_NEAR(first, 129, 8);
  EXPECT_EQ(mask.Stamp(0.5f, 0.5f, 0.1f, 0.1f), 0);
  EXPECT_EQ(mask.paintedCount(), first);
  EXPECT_TRUE(mask.Painted(32, 32));
  EXPECT_FALSE(mask.Painted(2, 2));
  int from = 0, to = 0;
  ASSERT_TRUE(mask.TakeChangedRows(from, to));  // the first look takes the whole grid
  mask.Stamp(0.5f, 0.05f, 0.04f, 0.04f);
  ASSERT_TRUE(mask.TakeChangedRows(from, to));
  EXPECT_GE(from, 0);
  EXPECT_LE(to, 6);
  EXPECT_FALSE(mask.TakeChangedRows(from, to));
}

TEST(PaintMaskTest, StampsOffThePatchOrMalformedPaintNothing) {
  PaintMask mask(16);
  EXPECT_EQ(mask.Stamp(3, 3, 0.1f, 0.1f), 0);
  EXPECT_EQ(mask.Stamp(0.5f, 0.5f, 0, 0.1f), 0);
  EXPECT_EQ(mask.Stamp(std::nanf(""), 0.5f, 0.1f, 0.1f), 0);
  EXPECT_EQ(mask.Stamp(0.5f, 0.5f, 10, 10), 16 * 16);
  EXPECT_FLOAT_EQ(mask.PaintedShare(), 1);
}

class PaintableMaskTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Load(R"({"objects":[
      {"name":"Spot","position":[2,0,0],"scale":[2,1,2],
       "components":[{"type":"PaintableMask","resolution":32,"size":[1,1],"threshold":0.5}]},
      {"name":"Brush","position":[-10,0.1,0],"components":[{"type":"PaintBrush","radius":0.5}]}]})");
    Step();
    mask().insideThreshold.Add([this] { ++fired; });
  }
  PaintableMask& mask() { return *Obj("Spot").GetComponent<PaintableMask>(); }
  Transform& brush() { return Obj("Brush").transform(); }
  // Sweeps the brush across the spot along z at `x`, a frame per step.
  void Stroke(float x) {
    for (float z = -1.2f; z <= 1.2f; z += 0.2f) {
      brush().SetPosition({x, 0.1f, z});
      Step();
    }
  }
  int fired = 0;
};

TEST_F(PaintableMaskTest, TheShareGrowsWithStrokesAndTheEventFiresOnce) {
  mask().Activate();
  float before = 0;
  for (float x : {1.2f, 1.6f, 2.0f, 2.4f, 2.8f}) {
    Stroke(x);
    EXPECT_GT(mask().PaintedShare(), before) << "stroke at x = " << x;
    before = mask().PaintedShare();
  }
  EXPECT_GT(mask().PaintedShare(), 0.5f);
  EXPECT_EQ(fired, 1);
  Stroke(2.2f);
  EXPECT_EQ(fired, 1);
}

TEST_F(PaintableMaskTest, ClearingWipesThePaintAndArmsTheEventAgain) {
  mask().Activate();
  for (float x : {1.2f, 1.6f, 2.0f, 2.4f, 2.8f}) Stroke(x);
  ASSERT_EQ(fired, 1);
  mask().Clear();
  EXPECT_FLOAT_EQ(mask().PaintedShare(), 0);
  for (float x : {1.2f, 1.6f, 2.0f, 2.4f, 2.8f}) Stroke(x);
  EXPECT_EQ(fired, 2);
}

TEST_F(PaintableMaskTest, AnInactiveMaskOrABrushAboveItTakesNoPaint) {
  Stroke(2);
  EXPECT_FLOAT_EQ(mask().PaintedShare(), 0);
  mask().Activate();
  brush().SetPosition({2, 1.5f, 0});  // carried high, beyond the touch height
  Step();
  EXPECT_FLOAT_EQ(mask().PaintedShare(), 0);
  mask().Deactivate();
  Stroke(2);
  EXPECT_FLOAT_EQ(mask().PaintedShare(), 0);
  EXPECT_EQ(fired, 0);
}

TEST_F(PaintableMaskTest, AMaskDeactivatedByItsOwnListenerLeavesTheBrushSound) {
  mask().insideThreshold.Add([this] {
    mask().Clear();
    mask().Deactivate();
  });
  mask().Activate();
  for (float x : {1.2f, 1.6f, 2.0f, 2.4f, 2.8f}) Stroke(x);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(mask().IsActive());
  EXPECT_TRUE(PaintableMask::AllActive().empty());
}

}  // namespace
}  // namespace grocer::testing
