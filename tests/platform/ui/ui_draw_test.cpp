// Interface geometry without a screen: fills cut images where they should, greyscale and group
// alpha reach the vertex colours, texts stay in their rects, and hidden things draw nothing.
#include "platform/ui/ui_draw.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/floating_text.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_icons.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// A 1080x1920 canvas on a 540x960 screen; "Bar" is a 400x100 plain image whose top-left corner
// lands on pixel (70, 430) (y down) and which covers 200x50 pixels.
class UIDrawTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::SetScreenSize(540, 960);
    // Bar's pivot is its left middle, at canvas (0 + 140, 960 + 50) = (140, 1010). It spans y
    // 960..1060 upwards, which is 480..530 in pixels and 430..480 once y is counted down from the
    // top of the 960-pixel screen.
    Load(R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Bar", "components": [ { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
          "pivot": [0, 0.5], "anchoredPosition": [140, 50], "sizeDelta": [400, 100] },
          { "type": "Image", "color": [1, 0, 0, 1] } ] },
      { "name": "Label", "components": [ { "type": "RectTransform", "sizeDelta": [600, 200] },
          { "type": "Text", "text": "Hello store", "fontSize": 60 } ] } ] } ] })");
  }
  Image& bar() { return *Obj("HUD/Bar").GetComponent<Image>(); }
  // Rebuilds before measuring, so changes made to a component just before the call show up in the
  // bounds. Vertex counts read after it refer to this same build.
  UIRect Bounds(const std::string& path) {
    draw.Build(540, 960);
    return draw.VertexBounds(Obj(path));
  }
  UIDrawList draw;
};

TEST_F(UIDrawTest, PlainImageCoversItsRect) {
  UIRect r = Bounds("HUD/Bar");
  EXPECT_NEAR(r.min.x, 70, 0.01f);
  EXPECT_NEAR(r.min.y, 430, 0.01f);
  EXPECT_NEAR(r.max.x, 270, 0.01f);
  EXPECT_NEAR(r.max.y, 480, 0.01f);
}

TEST_F(UIDrawTest, FillAmountCutsTheImageFromItsOrigin) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    UIRect expected;  // pixels, y down
  };
  // Straight fills keep a share of one side: 0.25 of 200 pixels is 50, and 0.4 of 50 is 20. Radial
  // fills turn about the box centre (170, 455), so half a turn clockwise from the top keeps the
  // right half and from the bottom the left half.
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {{70, 430}, {120, 480}}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {{220, 430}, {270, 480}}},
      {FillMethod::Vertical, FillOrigin::Bottom, 0.4f, {{70, 460}, {270, 480}}},
      {FillMethod::Vertical, FillOrigin::Top, 0.4f, {{70, 430}, {270, 450}}},
      // Radial from the top, clockwise: a quarter is the top-right quarter of the box.
      {FillMethod::Radial360, FillOrigin::Top, 0.25f, {{170, 430}, {270, 455}}},
      {FillMethod::Radial360, FillOrigin::Top, 0.5f, {{170, 430}, {270, 480}}},
      {FillMethod::Radial360, FillOrigin::Bottom, 0.5f, {{70, 430}, {170, 480}}},
  };
  for (const Case& c : cases) {
    // All three fields are set each time because the cases share one image and would otherwise
    // inherit the previous fill.
    bar().fillMethod = c.method;
    bar().fillOrigin = c.origin;
    bar().fillAmount = c.amount;
    UIRect r = Bounds("HUD/Bar");
    std::string what = std::string(EnumName(c.method)) + " from " + EnumName(c.origin) + " " + std::to_string(c.amount);
    EXPECT_NEAR(r.min.x, c.expected.min.x, 0.05f) << what;
    EXPECT_NEAR(r.min.y, c.expected.min.y, 0.05f) << what;
    EXPECT_NEAR(r.max.x, c.expected.max.x, 0.05f) << what;
    EXPECT_NEAR(r.max.y, c.expected.max.y, 0.05f) << what;
  }
}

TEST_F(UIDrawTest, RadialFillGrowsItsVisibleArea) {
  // The area of the kept triangles grows with the fill; anything under 1 is less than all of it.
  bar().fillMethod = FillMethod::Radial360;
  bar().fillOrigin = FillOrigin::Top;
  // Adds up the triangles of the whole draw list, each as half the absolute cross product of two
  // edges, so winding doesn't matter. Overlapping triangles would count twice.
  auto area = [&](float amount) {
    bar().fillAmount = amount;
    draw.Build(540, 960);
    const ImDrawList& list = draw.list();
    double total = 0;
    for (const ImDrawCmd& cmd : list.CmdBuffer)
      for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
        const ImDrawVert* v[3];
        // Indices are relative to their command: IdxOffset finds the command's first index and
        // VtxOffset shifts the value it holds into the shared vertex buffer.
        for (int k = 0; k < 3; ++k) v[k] = &list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])];
        total += std::abs((v[1]->pos.x - v[0]->pos.x) * (v[2]->pos.y - v[0]->pos.y) -
                          (v[2]->pos.x - v[0]->pos.x) * (v[1]->pos.y - v[0]->pos.y)) / 2;
      }
    return total;
  };
  // The area covers everything drawn, so the label's glyphs have to be gone before the first
  // measurement.
  Obj("HUD/Label").SetActive(false);
  double full = area(1), third = area(1.0f / 3), twoThirds = area(2.0f / 3);
  EXPECT_NEAR(full, 200 * 50, 1);
  // Only the order is checked for partial fills, since equal angles don't cut equal areas from a
  // 200x50 box.
  EXPECT_GT(twoThirds, third);
  EXPECT_LT(twoThirds, full);
  EXPECT_EQ(area(0), 0);
}

TEST_F(UIDrawTest, GreyscaleTurnsColoursIntoBrightenedLuma) {
  bar().SetFloat("_EffectAmount", 1);
  bar().SetFloat("_BrightnessAmount", 1.75f);
  draw.Build(540, 960);
  // Bar is the first drawn child of the HUD, so its span leads the list. The fatal check stops the
  // test before another element's colour is read.
  const auto& span = draw.spans().front();
  ASSERT_EQ(span.object, &Obj("HUD/Bar"));
  ImVec4 c = ImGui::ColorConvertU32ToFloat4(draw.list().VtxBuffer[span.firstVertex].col);
  // Red has a luma weight of 0.299, so the expected grey is about 0.523 in all three channels. The
  // 0.01 tolerance leaves room for colours stored in 8 bits, whose steps are about 0.004.
  const float grey = 0.299f * 1.75f;  // pure red
  EXPECT_NEAR(c.x, grey, 0.01f);
  EXPECT_NEAR(c.y, grey, 0.01f);
  EXPECT_NEAR(c.z, grey, 0.01f);
  // With an effect amount of 0 the brightness of 1.75 must not be applied either, hence the exact
  // comparison.
  EXPECT_EQ(Image::ApplyGreyscale(Color(1, 0, 0), 0, 1.75f), Color(1, 0, 0)) << "no effect, no change";
}

TEST_F(UIDrawTest, CanvasGroupAlphaMultipliesDownAndZeroDrawsNothing) {
  Load(R"({ "objects": [ { "name": "Panel", "components": [ { "type": "Canvas", "sortingOrder": 1 },
      { "type": "CanvasGroup", "alpha": 0.5 } ], "children": [
    { "name": "Inner", "components": [ { "type": "CanvasGroup", "alpha": 0.5 } ], "children": [
      { "name": "Dot", "components": [ { "type": "Image", "color": [1, 1, 1, 1] } ] } ] } ] } ] })");
  draw.Build(540, 960);
  // -1 marks "no span found", so a dot that was never drawn fails the check below instead of
  // indexing the buffer.
  int first = -1;
  for (const auto& s : draw.spans())
    if (s.object == &Obj("Panel/Inner/Dot")) first = s.firstVertex;
  ASSERT_GE(first, 0);
  // The image is opaque, so its vertex alpha is the product of both groups: 1 x 0.5 x 0.5 = 0.25.
  EXPECT_NEAR(ImGui::ColorConvertU32ToFloat4(draw.list().VtxBuffer[first].col).w, 0.25f, 0.01f);
  // Only the outer group changes; the inner one stays at 0.5. A product of zero must emit no
  // vertices at all, not transparent ones.
  Obj("Panel").GetComponent<CanvasGroup>()->alpha = 0;
  draw.Build(540, 960);
  EXPECT_EQ(draw.VertexCount(Obj("Panel/Inner/Dot")), 0);
}

TEST_F(UIDrawTest, InactiveAndDisabledElementsDrawNothing) {
  // One element is hidden through its object and the other through its component. They are the
  // only two that draw in this scene, so the vertex buffer must end up empty.
  Obj("HUD/Label").SetActive(false);
  bar().SetEnabled(false);
  draw.Build(540, 960);
  EXPECT_EQ(draw.list().VtxBuffer.Size, 0);
}

TEST_F(UIDrawTest, TextStaysInsideItsRectForEveryAlignment) {
  Text& label = *Obj("HUD/Label").GetComponent<Text>();
  // The label's rect: 600x200 canvas units at the centre = pixels (120..420, 430..530).
  for (int a = 0; a < 9; ++a) {
    label.alignment = static_cast<TextAlignment>(a);
    UIRect r = Bounds("HUD/Label");
    std::string what = EnumName(label.alignment);
    EXPECT_GE(r.min.x, 119) << what;
    EXPECT_LE(r.max.x, 421) << what;
    EXPECT_GE(r.min.y, 429) << what;
    EXPECT_LE(r.max.y, 531) << what;
    if (a % 3 == 0) {
      EXPECT_LT(r.min.x, 125) << what << " hugs the left";
    }
    if (a % 3 == 2) {
      EXPECT_GT(r.max.x, 415) << what << " hugs the right";
    }
  }
}

TEST_F(UIDrawTest, LongTextWrapsOrShrinksToItsWidth) {
  Text& label = *Obj("HUD/Label").GetComponent<Text>();
  // The rect is 600 units or 300 pixels wide, and a font size of 60 is 30 pixels here. Wrapped
  // text taller than 40 pixels therefore needs a second line.
  label.text = "Refill the vegetable shelf before the customers arrive";
  UIRect wrapped = Bounds("HUD/Label");
  EXPECT_LE(wrapped.max.x - wrapped.min.x, 301);
  EXPECT_GT(wrapped.max.y - wrapped.min.y, 40) << "more than one line";
  // With wrapping off, the text can meet the same width only by getting smaller, so its height
  // must drop below the 30 pixels of the full font size.
  label.wrap = false;
  label.shrinkToFit = true;
  UIRect shrunk = Bounds("HUD/Label");
  EXPECT_LE(shrunk.max.x - shrunk.min.x, 301);
  EXPECT_LT(shrunk.max.y - shrunk.min.y, 30) << "one smaller line";
}

TEST_F(UIDrawTest, SqueezedAndTurnedElementsDrawAboutTheirPivot) {
  // This local hides the fixture's bar(), which returns the Image; the test needs the object's
  // transform.
  GameObject& bar = Obj("HUD/Bar");
  bar.transform().SetLocalScale({0.5f, 0.5f, 1});
  UIRect squeezed = Bounds("HUD/Bar");  // pivot at the left middle: (70, 455)
  EXPECT_NEAR(squeezed.min.x, 70, 0.01f);
  EXPECT_NEAR(squeezed.max.x, 170, 0.01f);
  EXPECT_NEAR(squeezed.min.y, 442.5f, 0.01f);
  // The scale has to go back to 1 first, or the turned bar would be measured at half size. At full
  // size its 200-pixel length runs from y 455 up to 255 and its 50-pixel thickness becomes the
  // width.
  bar.transform().SetLocalScale({1, 1, 1});
  bar.transform().SetLocalEulerAngles({0, 0, 90});
  UIRect turned = Bounds("HUD/Bar");  // a quarter turn counter-clockwise: it points up from the pivot
  EXPECT_NEAR(turned.max.y, 455, 0.05f);
  EXPECT_NEAR(turned.min.y, 455 - 200, 0.05f);
  EXPECT_NEAR(turned.max.x - turned.min.x, 50, 0.05f);
}

TEST_F(UIDrawTest, EveryIconDrawsInsideItsBox) {
  Obj("HUD/Label").SetActive(false);
  // Walks the icon registry itself, so an icon added there is checked without touching this test.
  for (const std::string& name : UIIcons::Names()) {
    bar().SetSprite(name);
    UIRect r = Bounds("HUD/Bar");
    EXPECT_GT(draw.VertexCount(Obj("HUD/Bar")), 3) << name;
    // Anti-aliased edges may reach a pixel beyond the box.
    EXPECT_GE(r.min.x, 69) << name;
    EXPECT_LE(r.max.x, 271) << name;
    EXPECT_GE(r.min.y, 428.5f) << name;
    EXPECT_LE(r.max.y, 481.5f) << name;
  }
}

TEST_F(UIDrawTest, UnknownIconInASceneFileIsReportedWithItsPlace) {
  try {
    Load(R"({ "objects": [ { "name": "Icon", "components": [ { "type": "Image", "sprite": "Banana" } ] } ] })");
    // Reached only if loading didn't throw. An exception of another type isn't caught here and
    // fails the test as well.
    FAIL() << "loaded";
  } catch (const SceneError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("test.json"), std::string::npos) << what;
    EXPECT_NE(what.find("Icon"), std::string::npos) << what;
    EXPECT_NE(what.find("unknown icon 'Banana'"), std::string::npos) << what;
  }
}

TEST_F(UIDrawTest, FloatingTextRisesFadesAndGoes) {
  FloatingText::Spawn({0, 0, 0}, "+12");
  std::vector<FloatingTextState> now = FloatingText::Active();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].text, "+12");
  EXPECT_FLOAT_EQ(now[0].color.a, 1);
  draw.Build(540, 960);
  const int withPopup = draw.list().VtxBuffer.Size;
  // Half the opacity is left at 0.75 s, and the popup must be gone by 0.75 + 0.3 = 1.05 s. The
  // second step runs with the time scale at 0, so a popup that aged by scaled time would still be
  // there.
  StepSeconds(0.75);
  now = FloatingText::Active();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_GT(now[0].worldPosition.y, 1.0f);
  EXPECT_NEAR(now[0].color.a, 0.5f, 0.05f);
  Time::timeScale = 0;  // the store pauses; the popup goes on
  StepSeconds(0.3);
  EXPECT_TRUE(FloatingText::Active().empty());
  draw.Build(540, 960);
  // Bar and Label still draw, so the count can only be compared with the earlier one, not with
  // zero.
  EXPECT_LT(draw.list().VtxBuffer.Size, withPopup);
}

}  // namespace
}  // namespace grocer
