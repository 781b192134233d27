// Interface layout: anchors, pivots and sizes place elements inside their parents, and the
// portrait reference screen scales to the real one.
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Layout tests share one pattern: load a scene, build the node list, then compare rectangles. The
// screen size lives in Input as static state and outlasts the fixture, so a test that changes it
// must not leave it changed for the next one.
class RectLayoutTest : public testing::EngineTest {
 protected:
  // Bounds of `path` in canvas units of the 1080x1920 reference screen.
  UIRect CanvasBounds(const std::string& path, int width, int height) {
    // BuildForScreen takes no size, so the screen size has to be set before it runs.
    Input::SetScreenSize(width, height);
    std::vector<UINode> nodes = UILayout::BuildForScreen();
    int i = UILayout::Find(nodes, Obj(path));
    // A fatal ASSERT can't be used in a function that returns a value. The check is recorded as a
    // failure and the empty rect returned below keeps -1 from being used as an index.
    EXPECT_GE(i, 0) << path << " is not laid out";
    if (i < 0) return {};
    UIRect r = nodes[static_cast<size_t>(i)].ScreenBounds();
    // Undoes the canvas scale: on a 540-wide screen the factor is 0.5, so pixel 220 reads as
    // canvas unit 440. This holds only while the canvas scales by width / 1080, as it does on 9:16
    // screens.
    float factor = static_cast<float>(width) / 1080.0f;
    return {r.min / factor, r.max / factor};
  }
  void TearDown() override {
    Input::SetScreenSize(540, 960);
    EngineTest::TearDown();
  }
};

// The checks are non-fatal, so one bad case reports all its wrong edges and the loop goes on.
// Failures point at these lines rather than at the caller, which is why `what` has to name the
// case.
void ExpectRect(const UIRect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
  EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
  EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
  EXPECT_NEAR(r.max.x, max.x, 0.01f) << what;
  EXPECT_NEAR(r.max.y, max.y, 0.01f) << what;
}

TEST_F(RectLayoutTest, AnchorsPivotsAndSizesPlaceElementsOnBothScreenSizes) {
  Load(R"({ "objects": [ { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Centre", "components": [ { "type": "RectTransform", "sizeDelta": [200, 100] } ] },
    { "name": "Corner", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "anchoredPosition": [20, 30], "sizeDelta": [100, 50] } ] },
    { "name": "TopRight", "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
        "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [100, 100] } ] },
    { "name": "Margins", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [-40, -40] } ] },
    { "name": "TopBar", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
        "pivot": [0.5, 1], "sizeDelta": [0, 200] } ] },
    { "name": "Panel", "components": [ { "type": "RectTransform", "sizeDelta": [400, 400] } ], "children": [
      { "name": "Badge", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
          "pivot": [0, 1], "anchoredPosition": [10, -10], "sizeDelta": [100, 60] } ] },
      { "name": "Plain" } ] },
    { "name": "Squeezed", "scale": [0.5, 0.5, 1], "components": [ { "type": "RectTransform",
        "sizeDelta": [200, 200], "anchoredPosition": [0, -500] } ] } ] } ] })");
  struct Case {
    const char* path;
    glm::vec2 min, max;
  };
  // Canvas y runs upwards. With equal anchors sizeDelta is the size itself; with spread anchors it
  // is added to the anchored span, so Margins is 1080 - 40 = 1040 wide. Badge starts from the
  // panel's top-left corner (340, 1160), moves by (10, -10) to (350, 1150) and hangs 100x60 from
  // there. Squeezed has its pivot at (540, 460) and keeps half of its 200 units, giving 490..590
  // across.
  const Case cases[] = {
      {"HUD/Centre", {440, 910}, {640, 1010}},
      {"HUD/Corner", {20, 30}, {120, 80}},
      {"HUD/TopRight", {970, 1810}, {1070, 1910}},
      {"HUD/Margins", {20, 20}, {1060, 1900}},
      {"HUD/TopBar", {0, 1720}, {1080, 1920}},
      {"HUD/Panel/Badge", {350, 1090}, {450, 1150}},
      {"HUD/Panel/Plain", {340, 760}, {740, 1160}},   // no rect of its own: fills the panel
      {"HUD/Squeezed", {490, 410}, {590, 510}},       // scaled about its pivot
  };
  // Both screens have the reference's 9:16 shape, so the same canvas rectangles must come out at
  // factor 0.5 and at factor 1.
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
    for (const Case& c : cases)
      ExpectRect(CanvasBounds(c.path, w, h), c.min, c.max, std::string(c.path) + " on " + std::to_string(w));
}

TEST_F(RectLayoutTest, ScaleFactorBlendsWidthAndHeightMatches) {
  struct Case {
    int width, height;
    float match, factor;
  };
  // A match of 0 follows the width and 1 follows the height. In between, the two ratios are
  // blended as logarithms, so 0.5 gives their geometric mean: 960/1080 x 540/1920 = 0.25, whose
  // root is 0.5, where a plain average would give about 0.585. Likewise 720x1920 gives the root of
  // 2/3, 0.8165.
  const Case cases[] = {
      {540, 960, 0, 0.5f},    {540, 960, 1, 0.5f},     {1080, 1920, 0.5f, 1},
      {1080, 2400, 0, 1},     {1080, 2400, 1, 1.25f},  {960, 540, 0.5f, 0.5f},  // half of each in log space
      {720, 1920, 0.5f, 0.8165f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ScaleFactorFor({1080, 1920}, c.match, c.width, c.height), c.factor, 1e-3f)
        << c.width << "x" << c.height << " match " << c.match;
}

TEST_F(RectLayoutTest, InactiveObjectsAndCanvasesAreNotLaidOut) {
  Load(R"({ "objects": [
    { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Hidden", "active": false, "children": [ { "name": "Inner" } ] },
      { "name": "Shown" } ] },
    { "name": "Off", "components": [ { "type": "Canvas", "enabled": false } ], "children": [ { "name": "Child" } ] } ] })");
  // Inner is active itself and drops out only through its hidden parent. Off is an active object
  // whose canvas component is disabled, which removes its child too. Shown proves that the list
  // isn't simply empty.
  std::vector<UINode> nodes = UILayout::BuildForScreen();
  EXPECT_GE(UILayout::Find(nodes, Obj("HUD/Shown")), 0);
  EXPECT_EQ(UILayout::Find(nodes, Obj("HUD/Hidden")), -1);
  EXPECT_EQ(UILayout::Find(nodes, Obj("HUD/Hidden/Inner")), -1);
  EXPECT_EQ(UILayout::Find(nodes, Obj("Off/Child")), -1);
}

TEST_F(RectLayoutTest, CanvasesDrawBySortingOrderThenHierarchyWithWorldLabelsFirst) {
  Load(R"({ "objects": [
    { "name": "Top", "components": [ { "type": "Canvas", "sortingOrder": 5 } ] },
    { "name": "B", "components": [ { "type": "Canvas" } ] },
    { "name": "A", "components": [ { "type": "Canvas" } ] },
    { "name": "Label", "components": [ { "type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 9 } ] } ] })");
  std::vector<UINode> nodes = UILayout::BuildForScreen();
  // The count is fatal because the lines below index the list. Label comes first despite the
  // highest sorting order, B precedes A because it stands earlier in the scene, and Top goes last
  // so that it draws over the others.
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0].object->name, "Label");
  EXPECT_EQ(nodes[1].object->name, "B");
  EXPECT_EQ(nodes[2].object->name, "A");
  EXPECT_EQ(nodes[3].object->name, "Top");
}

TEST_F(RectLayoutTest, WorldCanvasSitsWhereTheCameraProjectsItsObject) {
  // Without a camera the projection is the identity: world (0.5, 0.5) is three quarters up and
  // across the screen, and one world unit is half the screen's width in pixels.
  Load(R"({ "objects": [ { "name": "Label", "position": [0.5, 0.5, 0], "scale": [0.01, 0.01, 0.01],
    "components": [ { "type": "Canvas", "renderMode": "WorldSpace" }, { "type": "RectTransform", "sizeDelta": [100, 50] } ] } ] })");
  std::vector<UINode> nodes = UILayout::Build(540, 960);
  ASSERT_EQ(nodes.size(), 1u);
  UIRect r = nodes[0].ScreenBounds();
  EXPECT_NEAR(r.center().x, 405, 0.5f);
  EXPECT_NEAR(r.center().y, 720, 0.5f);
  EXPECT_NEAR(r.size().x, 270, 0.5f);  // 100 units x 0.01 = 1 world unit = 270 px
  // Height uses the same width-based unit: 50 x 0.01 = 0.5 world units = 135 px. Taking half the
  // screen's height as the unit would give 240 and stretch the label.
  EXPECT_NEAR(r.size().y, 135, 0.5f);
}

}  // namespace
}  // namespace grocer
